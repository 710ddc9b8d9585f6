// The names of temporary files, and the removal of those an interrupted run left behind.

#include "runtime/replace.h"

#include <gtest/gtest.h>

#include <string>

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
  // A run that ends on a fatal diagnostic removes them too; folders and other names stay.
  for (const char* SOURCE : {"unit U;\ninterface\n", "unit U;\ninterface\n{S\n"}) {
    FAKEPLATFORM P;
    P.ARGS = {"u.pas"};
    P.FILES["u.pas"] = SOURCE;
    P.FILES["kavrin.ini"] = "";
    P.FILES[".kavrin2a-3.tmp"] = "half a page";
    P.FILES[".kavrin2a-12.old"] = "an old page set aside";
    P.FILES[".kavrin2a-x.tmp"] = "someone else's";
    P.DIRECTORIES.insert(".kavrin2a-4.tmp");
    P.RUN();
    EXPECT_FALSE(P.FILES.count(".kavrin2a-3.tmp")) << SOURCE;
    EXPECT_FALSE(P.FILES.count(".kavrin2a-12.old")) << SOURCE;
    EXPECT_TRUE(P.FILES.count(".kavrin2a-x.tmp")) << SOURCE;
    EXPECT_TRUE(P.DIRECTORIES.count(".kavrin2a-4.tmp")) << SOURCE;
  }
}
