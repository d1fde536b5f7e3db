#include "cli/age_runs.h"

#include "age/age_file.h"

// Only the last four characters are compared, with ASCII letters lowered: dopis.txt.KRY gives
// dopis.txt.age. A name of four characters or fewer counts as having no ending and goes to
// ageFileName.
std::string upgradedFileName(const std::string& name) {
    // Windows names ignore case: DOPIS.KRY is a .kry file too.
    std::string end = name.size() > 4 ? name.substr(name.size() - 4) : "";
    for (char& c : end) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (end == ".kry") {
        return name.substr(0, name.size() - 4) + ".age";
    }
    return age::ageFileName(name);
}
