#include "logo_geometry.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(LogoGeometryTest, CentredAtHalfTheScreenWidth) {
  EXPECT_EQ(CentredLogo(1920, 1080), (Rect{480, 361, 960, 359}));
  EXPECT_EQ(CentredLogo(1366, 768), (Rect{342, 257, 683, 255}));
  EXPECT_EQ(CentredLogo(1024, 768), (Rect{256, 289, 512, 191}));
  // A logo file of other proportions keeps its own.
  EXPECT_EQ(CentredLogo(1024, 768, 200, 100), (Rect{256, 256, 512, 256}));
  EXPECT_EQ(CentredLogo(1920, 1080, 300, 300), (Rect{480, 60, 960, 960}));
  // Taller than the screen at half its width: as high as the screen.
  EXPECT_EQ(CentredLogo(1920, 1080, 10, 8000), (Rect{960, 0, 1, 1080}));
  EXPECT_EQ(CentredLogo(1024, 768, 300, 600), (Rect{320, 0, 384, 768}));
}

TEST(LogoGeometryTest, DragStopsAtTheScreenEdges) {
  // A 512 wide logo on a 1024 wide screen, at 256.
  EXPECT_EQ(PlaceWithinScreen(256, 100, 512, 1024), 356);
  EXPECT_EQ(PlaceWithinScreen(256, -300, 512, 1024), 0);
  EXPECT_EQ(PlaceWithinScreen(256, 300, 512, 1024), 512);
  EXPECT_EQ(PlaceWithinScreen(256, 256, 512, 1024), 512);
  // Larger than the screen: pulled left of 0 it is placed at 0, the lower bound being tested first.
  EXPECT_EQ(PlaceWithinScreen(0, -5, 1200, 1024), 0);
}

}  // namespace
}  // namespace screen
