// The names of temporary files, and the removal of those an interrupted run left behind.

#include "runtime/replace.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/toolbox.h"

TEST(ISTEMPORARYNAME, OnlyTheProgramsOwnNames) {
  static const struct { const char* NAME; bool TEMPORARY; } CASES[] = {
      {".kavrin2a-1.tmp", true},   {".kavrin2a-4294967295.old", true}, {".kavrin2a-.tmp", false},
      {".kavrin2a-1.htm", false},  {".kavrin2a-1x.tmp", false},        {"a.kavrin2a-1.tmp", false},
      {".kavrin2a-1.tmp.htm", false}, {"kavrin.ini", false},           {"", false},
  };
  for (const auto& C : CASES) EXPECT_EQ(C.TEMPORARY, ISTEMPORARYNAME(C.NAME)) << C.NAME;
  EXPECT_EQ(".kavrin2a-7.tmp", TEMPORARYNAME(7, false));
  EXPECT_EQ(".kavrin2a-7.old", TEMPORARYNAME(7, true));
}

TEST(REMOVELEFTOVERS, EveryRunThatReadsTheSettingsRemovesThem) {
  // A killed run leaves its mark with them. A run that ends on a fatal diagnostic removes them
  // too; folders and other names stay. Without the mark the folder is not even listed.
  for (const bool MARKED : {true, false})
    for (const char* SOURCE : {"unit U;\ninterface\n", "unit U;\ninterface\n{S\n"}) {
      FAKEPLATFORM P;
      P.ARGS = {"u.pas"};
      P.FILES["u.pas"] = SOURCE;
      P.FILES["kavrin.ini"] = "";
      if (MARKED) P.FILES[".kavrin2a-0.tmp"] = "";
      P.FILES[".kavrin2a-3.tmp"] = "half a page";
      P.FILES[".kavrin2a-12.old"] = "an old page set aside";
      P.FILES[".kavrin2a-x.tmp"] = "someone else's";
      P.DIRECTORIES.insert(".kavrin2a-4.tmp");
      P.RUN();
      const std::string ROW = std::string(SOURCE) + (MARKED ? "" : ", without the mark");
      EXPECT_FALSE(P.FILES.count(".kavrin2a-0.tmp")) << ROW;
      EXPECT_NE(MARKED, P.FILES.count(".kavrin2a-3.tmp") == 1) << ROW;
      EXPECT_NE(MARKED, P.FILES.count(".kavrin2a-12.old") == 1) << ROW;
      EXPECT_TRUE(P.FILES.count(".kavrin2a-x.tmp")) << ROW;
      EXPECT_TRUE(P.DIRECTORIES.count(".kavrin2a-4.tmp")) << ROW;
    }
}

// What a name held when it was checked decides how its new file is compared and put in place;
// a name that changes in between still ends up holding the new file, and nothing else is lost,
// whether or not the file system makes files without a name, names them and exchanges names.
TEST(STAGEFILE, NamesThatChangeAfterTheirCheckStillTakeTheNewFile) {
  static const struct {
    const char* WAS;   // the file at the name when it is checked, or null for none
    const char* THEN;  // the file there when the new one is staged and put in place, or null
    bool WRITTEN;      // whether the new file is written and put in place
  } CASES[] = {
      {"old page", nullptr, true},      // removed meanwhile
      {nullptr, "someone's", true},     // created meanwhile: replaced
      {"new page", "new pagE", true},   // the same size when checked, other bytes when compared
      {"new page", "new page", false},  // unchanged: not written again
      {"old", "new page", true},        // another size when checked: written again, harmless
  };
  static const struct {
    bool MAKES, NAMES, EXCHANGES;
    const char* WHAT;
  } SYSTEMS[] = {{true, true, true, ""},
                 {false, false, false, ", on a file system that does not help"},
                 {true, false, true, ", where files without a name cannot be named"}};
  for (const auto& SYSTEM : SYSTEMS) {
    for (const auto& C : CASES) {
      FAKEPLATFORM P;
      INSTALLPLATFORM(P);
      P.MAKESUNNAMED = SYSTEM.MAKES;
      P.NAMESUNNAMED = SYSTEM.NAMES;
      P.EXCHANGES = SYSTEM.EXCHANGES;
      if (C.WAS != nullptr) P.FILES["p.htm"] = C.WAS;
      ASSERT_EQ(0, CHECKNEWNAME("first.htm"));
      ASSERT_EQ(0, CHECKNEWNAME("p.htm"));
      P.FILES.erase("p.htm");
      if (C.THEN != nullptr) P.FILES["p.htm"] = C.THEN;
      std::string_view OPERATION;
      ASSERT_EQ(0, STAGEFILE("first.htm", "first page", OPERATION));
      ASSERT_EQ(0, STAGEFILE("p.htm", "new page", OPERATION));
      std::string FAILED;
      ASSERT_EQ(0, PUTSTAGEDINPLACE(FAILED)) << FAILED;
      const std::string ROW = std::string(C.WAS != nullptr ? C.WAS : "none") + SYSTEM.WHAT;
      EXPECT_EQ("first page", P.FILES.at("first.htm")) << ROW;
      EXPECT_EQ("new page", P.FILES.at("p.htm")) << ROW;
      EXPECT_EQ(2u, P.FILES.size()) << "no temporary file is left after " << ROW;
      const std::vector<std::string> WRITTEN =
          C.WRITTEN ? std::vector<std::string>{"first.htm", "p.htm"}
                    : std::vector<std::string>{"first.htm"};
      EXPECT_EQ(WRITTEN, P.WRITTEN) << ROW;
    }
  }
}
