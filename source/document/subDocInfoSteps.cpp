#include "document/subDocInfoSteps.h"

#include "objectmodel/baseIOStream.h"

namespace
{
constexpr int32_t lastVersionWithoutLooseValues = 552;
constexpr int32_t lastVersionWithTwoLooseValues = 558;
constexpr int32_t firstVersionWithDefaultText = 938;
constexpr int32_t firstVersionWithPageSetup = 999;
constexpr int32_t firstVersionWithFontRecord = 1047;
constexpr int32_t firstVersionWithoutLooseDimensionData = 1456;
} // namespace

SubDocInfoReadSteps subDocInfoReadSteps(int32_t version)
{
    SubDocInfoReadSteps steps;
    if (version < firstVersionWithoutLooseDimensionData) {
        if (version > lastVersionWithTwoLooseValues)
            steps.looseValueCount = 6;
        else if (version > lastVersionWithoutLooseValues)
            steps.looseValueCount = 2;
        steps.font = version >= firstVersionWithFontRecord ? SubDocInfoReadSteps::FontSource::record
                                                           : SubDocInfoReadSteps::FontSource::applicationDefault;
    }
    steps.readsDefaultText = version >= firstVersionWithDefaultText;
    steps.readsPageSetup = version >= firstVersionWithPageSetup;
    steps.readsDimensionDefaults = true;
    return steps;
}

void readLegacyDimensionValues(baseIOStream& stream, LegacyDimensionValues& values)
{
    const SubDocInfoReadSteps steps = subDocInfoReadSteps(stream.getVersion());
    if (steps.looseValueCount >= 2) {
        stream.read8(values.values[0]);
        stream.read8(values.values[1]);
    }
    if (steps.looseValueCount >= 6) {
        stream.read8(values.values[2]);
        stream.read1(values.flags[0]);
        stream.read8(values.values[3]);
        stream.read1(values.flags[1]);
    }
}
