// File names of plan documents: whether two paths name the same document,
// and the current extension a name needs before it is saved.
//
// A document is saved as a plan (".plan") or a layout (".layout"); older
// files of either family carry other extensions.
#pragma once

#include <string>

// True when a and b name the same document file: a path of the plan
// family counts as its folder and title with ".plan", one of the layout
// family with ".layout"; the results are compared with the letters a to z
// equal to A to Z.
bool samePlanFile(const std::string& a, const std::string& b);
