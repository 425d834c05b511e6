/*
 * Paints one level as a bar in three coloured zones. Tree callbacks store the level in an atomic
 * and ask for a repaint; a new CurrentData node gets a new wrapper and callback.
 */
#include "Editor/MeterCMP.h"

#include "Editor/OrvoLookAndFeel.h"

namespace OVM
{
constexpr float midZoneDb = -10.0f, highZoneDb = 0.0f, stripeSpacingDb = 10.0f;
constexpr float scaleExponent = 2.6f; // gives most of the height to the levels that matter in a mix

MeterCMP::MeterCMP (const juce::ValueTree& instanceNode, CurrentDataDVT::MeterType type)
    : instance (instanceNode), meterType (type)
{
    instance.setOnChildAdded ([this] { updateCurrentDataTree(); }, DVT::Instance::CurrentData);
    updateCurrentDataTree();
}

void MeterCMP::updateCurrentDataTree()
{
    currentData = std::make_unique<CurrentDataDVT> (instance.getCurrentData());
    currentData->setOnPropertyChanged ([this] { updateMeterValue(); });
}

void MeterCMP::updateMeterValue()
{
    const auto block = currentData->getBlock();
    level = meterType == CurrentDataDVT::Input ? block.inMeterValue : block.outMeterValue;
    repaint();
}

int MeterCMP::rowOf (float db) const
{
    // Limiting comes first, because a negative proportion raised to a fractional power is not a
    // number.
    const auto proportion = (juce::jlimit (minDb, maxDb, db) - minDb) / (maxDb - minDb);
    // Rows count from the top. At a height of 100, -90 dB is row 99, -10 dB row 44, 0 dB row 24
    // and 10 dB row 1.
    return juce::roundToInt (juce::jmap (std::pow (proportion, scaleExponent), (float) getHeight() - 1.0f, 1.0f));
}

void MeterCMP::paint (juce::Graphics& g)
{
    using Look = OrvoLookAndFeel;

    const auto bar = getLocalBounds().reduced (1);
    const auto db = level.load();

    const auto fillZone = [&] (float fromDb, float toDb, juce::Colour colour)
    {
        g.setColour (colour);

        // At -5 dB the low zone is filled completely, the middle one up to -5, and the high one
        // not at all.
        if (db > fromDb)
            g.fillRect (bar.withTop (rowOf (std::min (db, toDb))).withBottom (rowOf (fromDb)));
    };

    const auto drawLine = [&] (float atDb, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRect (bar.withY (rowOf (atDb)).withHeight (1));
    };

    g.fillAll (Look::BackgroundColorSecondary);
    fillZone (minDb, midZoneDb, Look::MeterColorLow);
    fillZone (midZoneDb, highZoneDb, Look::MeterColorMid);
    fillZone (highZoneDb, maxDb, Look::MeterColorHigh);
    drawLine (highZoneDb, Look::TextColorSecondary);

    // Drawn last, so the stripes cut through the filled bar. They run from -80 to -10 dB.
    for (auto stripeDb = minDb + stripeSpacingDb; stripeDb < highZoneDb; stripeDb += stripeSpacingDb)
        drawLine (stripeDb, Look::BackgroundColor);
}
} // namespace OVM
