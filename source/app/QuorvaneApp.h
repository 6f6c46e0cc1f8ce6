#pragma once

#include <wx/app.h>

class QuorvaneApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
};
