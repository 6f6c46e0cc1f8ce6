// objectLabel: a label style of the schedules (its name, prefix, kind,
// option bits and text height). The oldest plan files keep label styles in
// a record of their own; the label subsystem reads their bodies.
#pragma once

#include <cstdint>
#include <string>

#include "objectmodel/lobject.h"

class objectLabel : public lobject
{
public:
    static constexpr int16_t typeId = 235;

    objectLabel();
    ~objectLabel() override;

    int16_t which() const override { return typeId; }
    // The label style's body.
    baseIOStream& read(baseIOStream& stream) override;

    const std::string& getLabelName() const { return mName; }
    void setLabelName(const std::string& name) { mName = name; }

private:
    std::string mName;
};
