// Every stored form that the deliverables carry unscrambles, with its deliverable's key and in
// its deliverable's way, to the plain text of its role, of the stated length.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client_texts_index.h"
#include "publics_texts_index.h"
#include "server_texts_index.h"
#include "text_table.h"
#include "unscramble.h"

namespace stored_texts {
namespace {

// One entry of a deliverable's generated index, copied into owned strings: where the form is used,
// which table role it stands for, and the stored form itself.
struct Stored {
  std::string place;
  std::string role;
  std::string form;
};

// What each parameterized case needs of one deliverable: its name (also the name of its table file
// and of its cases), its key, which way of unscrambling it uses, and its stored forms.
struct Deliverable {
  const char* name;
  int key;
  bool cut;  // the client and the library end the plain text before its first 0 byte
  std::vector<Stored> stored;
};

// Works on any index whose entries have place, role and stored members that convert to
// std::string.
template <class Index>
std::vector<Stored> Collect(const Index& index) {
  std::vector<Stored> stored;
  for (const auto& entry : index)
    stored.push_back({std::string(entry.place), std::string(entry.role), std::string(entry.stored)});
  return stored;
}

Deliverable Server() {
  return {"server", server_texts::kTextKey, false, Collect(server_texts_index::kStoredTexts)};
}
Deliverable Client() {
  return {"client", client_texts::kTextKey, true, Collect(client_texts_index::kStoredTexts)};
}
Deliverable Publics() {
  return {"publics", publics_texts::kTextKey, true, Collect(publics_texts_index::kStoredTexts)};
}

class StoredForms : public testing::TestWithParam<Deliverable> {
 protected:
  void SetUp() override {
    // Each case reads its own table, TEXT_TABLES_DIR/<name>.tsv, so a missing or malformed table
    // throws from SetUp for that deliverable's cases only.
    table_ = ReadTextTable(std::string(TEXT_TABLES_DIR) + "/" + GetParam().name + ".tsv");
  }
  TextTable table_;
};

TEST_P(StoredForms, EachUnscramblesToItsRolesText) {
  const Deliverable& deliverable = GetParam();
  // The key compiled into the deliverable must be the one its table states.
  EXPECT_EQ(deliverable.key, table_.key);
  for (const Stored& stored : deliverable.stored) {
    SCOPED_TRACE(stored.place);
    const auto row = table_.rows.find(stored.role);
    // ASSERT ends this test at the first unknown role, because row would be the end iterator in
    // the lines below.
    ASSERT_NE(row, table_.rows.end()) << "no role " << stored.role;
    const std::string plain = deliverable.cut ? scramble::UnscrambleCut(stored.form, deliverable.key)
                                              : scramble::Unscramble(stored.form, deliverable.key);
    EXPECT_EQ(plain, row->second.plain_gbk);
    EXPECT_EQ(plain.size(), row->second.bytes);
    // A form is a seed pair of hex digits and then one pair per byte: a text of 5 bytes gives 2 *
    // (5 + 1) = 12 characters.
    EXPECT_EQ(stored.form.size(), 2 * (row->second.bytes + 1));  // one pair per byte after the seed
    // Only upper-case hex digits are allowed, so a form with lower-case digits fails here.
    EXPECT_EQ(stored.form.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

TEST_P(StoredForms, EveryPlaceOfEveryRoleIsStored) {
  // Both sides become sets of (role, place) pairs, so the comparison ignores order and fails both
  // ways: a place the table lists but no entry stores, or a stored place the table lacks.
  std::set<std::pair<std::string, std::string>> in_table, in_header;
  for (const auto& [role, row] : table_.rows)
    for (const std::string& place : row.places) in_table.emplace(role, place);
  for (const Stored& stored : GetParam().stored) in_header.emplace(stored.role, stored.place);
  EXPECT_EQ(in_header, in_table);
  // A set collapses duplicates: three stored entries with one pair repeated give a set of two, and
  // the sizes differ.
  EXPECT_EQ(GetParam().stored.size(), in_header.size());  // no place twice
}

TEST_P(StoredForms, EachPlaceOfARoleHasAFormOfItsOwn) {
  std::set<std::pair<std::string, std::string>> forms;
  // emplace returns false for a (role, form) pair already seen, so the place reported is the later
  // one that repeats the form.
  for (const Stored& stored : GetParam().stored)
    EXPECT_TRUE(forms.emplace(stored.role, stored.form).second)
        << stored.place << " repeats a form of its role";
}

// The name lambda makes the cases read, for example,
// Deliverables/StoredForms.EachUnscramblesToItsRolesText/server.
INSTANTIATE_TEST_SUITE_P(Deliverables, StoredForms, testing::Values(Server(), Client(), Publics()),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(StoredForms, KeysDiffer) {
  EXPECT_NE(server_texts::kTextKey, client_texts::kTextKey);
  EXPECT_NE(server_texts::kTextKey, publics_texts::kTextKey);
  EXPECT_NE(client_texts::kTextKey, publics_texts::kTextKey);
  // Each key must have four decimal digits, from 1000 to 9999.
  for (const int key : {server_texts::kTextKey, client_texts::kTextKey, publics_texts::kTextKey}) {
    EXPECT_GE(key, 1000);
    EXPECT_LE(key, 9999);
  }
}

TEST(StoredForms, ServerAndClientNameTheSamePort) {
  const TextTable server = ReadTextTable(std::string(TEXT_TABLES_DIR) + "/server.tsv");
  const TextTable client = ReadTextTable(std::string(TEXT_TABLES_DIR) + "/client.tsv");
  // Both tables must have a server_port row before their plain texts are compared.
  ASSERT_TRUE(server.rows.count("server_port") && client.rows.count("server_port"));
  EXPECT_EQ(server.rows.at("server_port").plain_gbk, client.rows.at("server_port").plain_gbk);
}

}  // namespace
}  // namespace stored_texts
