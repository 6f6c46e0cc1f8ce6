#include "DialogWidgets/FontFaceList.h"

#include <algorithm>

#include <wx/fontenum.h>

namespace
{
std::vector<std::string>& faces()
{
    static std::vector<std::string> list;
    return list;
}
} // namespace

void buildFontFaceList()
{
    std::vector<std::string> list;
    for (const wxString& face : wxFontEnumerator::GetFacenames())
        list.push_back(face.utf8_string());
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    faces().swap(list);
}

const std::vector<std::string>& fontFaceList() { return faces(); }
