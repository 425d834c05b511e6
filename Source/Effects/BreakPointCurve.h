// An effect's break points in the form that the audio thread reads: converted to their type and in one sorted array.
// Immutable once built; any thread.
#pragma once

#include "Effects/Bounds.h"

namespace OVM
{
enum class Interpolation
{
    Step,
    Linear,
    Decibel
};

/** The number of samples between two positions, exact for any two. */
constexpr juce::uint64 samplesBetween (int64 a, int64 b)
{
    return (juce::uint64) std::max (a, b) - (juce::uint64) std::min (a, b);
}

template <typename T>
class BreakPointCurve
{
public:
    explicit BreakPointCurve (const std::map<int64, juce::var>& stored)
    {
        points.reserve (stored.size());

        for (const auto& [position, value] : stored)
            points.push_back ({ position, convert (value) });
    }

    bool isEmpty() const { return points.empty(); }

    /** Constant before the first point and after the last. The curve must not be empty. */
    template <Interpolation interpolation>
    T valueAt (int64 sample) const
    {
        const auto next = std::ranges::upper_bound (points, sample, {}, &Point::position);

        if (next == points.begin())
            return next->value;

        const auto& previous = *std::prev (next);

        if constexpr (interpolation != Interpolation::Step)
            if (next != points.end())
                return interpolate<interpolation> (previous, *next, sample);

        return previous.value;
    }

private:
    struct Point
    {
        int64 position;
        T value;
    };

    static T convert (const juce::var& value)
    {
        if constexpr (std::is_same_v<T, float>)
            return Bounds::setting (value);
        else
            return juce::VariantConverter<T>::fromVar (value);
    }

    template <Interpolation interpolation>
    static float interpolate (const Point& previous, const Point& next, int64 sample)
    {
        // Subtracted as integers: ten hours into a timeline, a float only knows a position to 128 samples.
        const auto elapsed = (float) samplesBetween (previous.position, sample);
        const auto length = (float) samplesBetween (previous.position, next.position);
        const auto line = [=] (float from, float to) { return from + elapsed * (to - from) / length; };

        if constexpr (interpolation == Interpolation::Decibel)
            return dbToGain (line (gainToDb (previous.value), gainToDb (next.value)));
        else
            return line (previous.value, next.value);
    }

    std::vector<Point> points;
};
} // namespace OVM
