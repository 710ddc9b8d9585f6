// The addresses of the site's API and source pages and of the entries on them.
#ifndef KAVRIN2A_SITE_PAGES_ADDRESSES_H_
#define KAVRIN2A_SITE_PAGES_ADDRESSES_H_

#include <string>
#include <string_view>
#include <unordered_map>

// The API page of the unit folder REL, relative to the site's folder: "kavrin2a-api/REL.htm".
std::string APIPAGEOF(const std::string& REL);

// The source page of the file whose source name is SRC (its path below the folder it was found
// under, after "include-N/" for a folder of the include path), relative to the site's folder:
// "kavrin2a-source/SRC.htm".
std::string SOURCEPAGEOF(const std::string& SRC);

// The source name of a unit whose folder is REL and whose source is PATH: REL and the extension
// of PATH's last part ("shapes" and "src/shapes.pas" give "shapes.pas").
std::string UNITSOURCENAME(const std::string& REL, std::string_view PATH);

// The unit folder REL's index file of its API page's declarations, relative to the site's folder:
// "kavrin2a-json/REL.json".
std::string UNITJSONOF(const std::string& REL);

// Whether PATH, below the site's folder, fits with the folder's own name in what the system takes
// in one call: a file of a longer path is not written.
bool FITSONECALL(std::string_view PATH);

// Whether the unit folder REL has an API page and an index file of its own: their paths fit.
bool HASAPIFILES(const std::string& REL);

// The way up from the file PAGE (relative to the site's folder) to the site's folder: "../" for
// each "/" of PAGE.
std::string ROOTOF(std::string_view PAGE);

// The word an operator's symbol or name is written with in an anchor: "add" for "+", "assign"
// for ":=", "lessorequal" for "<="...; a named operator ("Implicit", "in") in small letters.
std::string OPERATORWORD(std::string_view SYMBOL);

// The anchor of a declaration NAME owned by OWNER (empty for none), an operator when OPERATOR,
// before it is numbered: "TShape", "TShape.Area", "operator-add", "TPoint.operator-add"; each
// byte outside letters, digits, ".", "-" and "_" as "_" and two small hexadecimal digits.
std::string ANCHORBASE(std::string_view NAME, std::string_view OWNER, bool OPERATOR);

// The anchors of one page, in source order: the second and later of one base numbered "-2",
// "-3"... A numbered anchor that another base already is ("Max-2" declared after two "Max") is
// numbered on until it is none.
class ANCHORS {
 public:
  std::string NEXT(const std::string& BASE);

 private:
  std::unordered_map<std::string, int> SEEN;
};

#endif  // KAVRIN2A_SITE_PAGES_ADDRESSES_H_
