// userInfo: a person's details (the designer, and a second record of the
// same form) that text macros show: thirteen text fields, nothing else.
//
// Record: the thirteen fields in order, each as a 32-bit length L, then the
// L characters and a zero byte. Records of version 1266 and older hold
// nine fields: fields 4 to 7 were added later.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "objectmodel/lobject.h"

class userInfo : public lobject
{
public:
    static constexpr int16_t typeId = 282;
    static constexpr int32_t fieldCount = 13;
    // Files of this version or older do not carry fields 4 to 7.
    static constexpr int32_t lastVersionWithoutFields4To7 = 1266;

    userInfo() = default;
    userInfo(const userInfo& other) = default;
    userInfo& operator=(const userInfo& other) = default;
    ~userInfo() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // Field n (1 to 13); an empty text for any other n.
    const std::string& getField(int32_t n) const;
    // Sets field n (1 to 13); other n are ignored.
    void setField(int32_t n, std::string text);
    // True when all thirteen fields are empty.
    bool isEmpty() const;

private:
    std::array<std::string, fieldCount> mFields;
};

// Registers userInfo with the object factory.
void registerUserInfoType();
