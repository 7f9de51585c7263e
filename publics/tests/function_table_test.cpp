// Reading a library's function table, as the host program prints it.
#include <gtest/gtest.h>

#include <string>

#include "function_table.h"

namespace {

using namespace std::string_literals;

TEST(FunctionTable, ReadsTheListUpToTheEmptyName) {
  EXPECT_EQ(publics::ParseFunctionList("SendKey\0\0"s), (std::vector<std::string>{"SendKey"}));
  EXPECT_EQ(publics::ParseFunctionList("A\0Bc\0\0\0"s), (std::vector<std::string>{"A", "Bc"}));
}

TEST(FunctionTable, RefusesAListWithoutItsEnd) {
  EXPECT_EQ(publics::ParseFunctionList("SendKey\0"s), std::nullopt);
  EXPECT_EQ(publics::ParseFunctionList("SendKey"s), std::nullopt);
  EXPECT_EQ(publics::ParseFunctionList(""s), std::nullopt);
}

TEST(FunctionTable, ReadsARecordAndDescribesIt) {
  const auto record = publics::ParseFunctionRecord("SendKey", "\0L\0SS\0\r\n\r\n\0"s);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->result_type, "L");
  EXPECT_EQ(record->argument_types, "SS");
  EXPECT_EQ(record->description, "\r\n\r\n");
  EXPECT_EQ(publics::DescribeFunction(*record), R"(SendKey L SS "\r\n\r\n")");
}

TEST(FunctionTable, RefusesARecordWithMissingOrMisplacedFields) {
  EXPECT_EQ(publics::ParseFunctionRecord("F", "\0L\0SS\0"s), std::nullopt);          // no description
  EXPECT_EQ(publics::ParseFunctionRecord("F", "X\0L\0SS\0\r\n\0"s), std::nullopt);   // first field not empty
  EXPECT_EQ(publics::ParseFunctionRecord("F", "\0L\0SS\0\r\n\r\n"s), std::nullopt);  // no terminator
}

TEST(FunctionTable, EscapesWhatAPersonCannotRead) {
  const publics::FunctionRecord record{"F", "L", "S", "\"a\\b\"\t\xB7"};
  EXPECT_EQ(publics::DescribeFunction(record), R"(F L S "\"a\\b\"\t\xB7")");
}

}  // namespace
