// metaDlg: the size dialog of the copy-image-area tool: the picture's
// width in inches, its height-to-width ratio, an output option and the
// resolution, each of which the user may change.
#pragma once

#include <cstdint>

class VadreView;

class metaDlg
{
public:
    metaDlg(VadreView* view, double& sizeInches, double& ratio, int32_t& option, int32_t& resolution);
    virtual ~metaDlg();
    metaDlg(const metaDlg&) = delete;
    metaDlg& operator=(const metaDlg&) = delete;

    // Shows the dialog; true when the user confirmed it (the values given
    // to the constructor then hold the user's choice).
    virtual bool runModal();

private:
    VadreView* mView;
    double& mSize;
    double& mRatio;
    int32_t& mOption;
    int32_t& mResolution;
};
