#include "views/basePlanWindow.h"

#include "error/NotBuilt.h"

basePlanWindow::~basePlanWindow() = default;

void basePlanWindow::endEditOf() { QV_NOT_BUILT("basePlanWindow::endEditOf"); }

bool basePlanWindow::hasEditInProgress() const { QV_NOT_BUILT("basePlanWindow::hasEditInProgress"); }

void basePlanWindow::takeDownFeedback() { QV_NOT_BUILT("basePlanWindow::takeDownFeedback"); }

Edit* basePlanWindow::getMoveEdit() const { QV_NOT_BUILT("basePlanWindow::getMoveEdit"); }
