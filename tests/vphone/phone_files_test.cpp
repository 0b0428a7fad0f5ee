// The phone's paths and its small file system.
#include "vphone/phone_files.h"

#include <gtest/gtest.h>

namespace zorvik::vphone {
namespace {

// An empty name gives the current directory itself, and a name that starts with a slash ignores
// it. From /a, the name ./b/./c/.. leads to /a/b, then /a/b/c, then back to /a/b.
TEST(ResolvePath, TakesNamesAgainstTheCurrentDirectory) {
  struct Case {
    std::string_view current, name, path;
  } cases[] = {
      {"/", "/", "/"},
      {"/", "", "/"},
      {"/a", "", "/a"},
      {"/", "a", "/a"},
      {"/a", "b", "/a/b"},
      {"/a", "/b", "/b"},
      {"/a", "b/", "/a/b"},
      {"/a", "b//c/", "/a/b/c"},
      {"/a/b", "..", "/a"},
      {"/a/b", "../..", "/"},
      {"/a", "../../..", "/"},  // no climbing above the root
      {"/a", "./b/./c/..", "/a/b"},
      {"/", "screenshot.raw", "/screenshot.raw"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePath(c.current, c.name), c.path) << c.current << " + " << c.name;
  }
}

TEST(PhoneFiles, MakesDirectoriesWithTheirParents) {
  PhoneFiles files;
  EXPECT_TRUE(files.IsDirectory("/"));
  EXPECT_FALSE(files.IsDirectory("/a"));
  // The trailing slash is dropped here, so the directory is kept as /a/b/c, and its parents come
  // into being with it.
  files.MakeDirectory("/a/b/c/");
  for (std::string_view dir : {"/a", "/a/b", "/a/b/c"}) EXPECT_TRUE(files.IsDirectory(dir)) << dir;
  EXPECT_FALSE(files.IsDirectory("/a/b/c/"));  // only resolved paths are looked up
  EXPECT_FALSE(files.IsDirectory("/b"));
}

TEST(PhoneFiles, WritesFindsAndRemovesWholeFiles) {
  PhoneFiles files;
  files.Write("/x", {1, 2});
  // The second write replaces the content and does not append: one byte is left, not three.
  files.Write("/x", {3});
  ASSERT_NE(files.Find("/x"), nullptr);
  EXPECT_EQ(*files.Find("/x"), std::vector<std::uint8_t>{3});
  EXPECT_TRUE(files.Remove("/x"));
  // Remove returns whether there was a file to remove, so repeating it gives false.
  EXPECT_FALSE(files.Remove("/x"));
  EXPECT_EQ(files.Find("/x"), nullptr);
}

}  // namespace
}  // namespace zorvik::vphone
