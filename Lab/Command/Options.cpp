/*
 * Turns the command line into an Options value in one pass from left to right, then checks the
 * combination as a whole. Options that take a value move the shared index on as they read it.
 * Whatever is wrong is thrown as an Error, so a caller that gets a result without help set can
 * rely on the checks having passed.
 */
#include "Lab/Command/Options.h"

#include "Lab/Error.h"

namespace OVM::Lab
{
static Format parseFormat (const juce::String& text)
{
    for (const auto format : { Format::vst3, Format::vst2 })
        if (text.equalsIgnoreCase (getName (format)))
            return format;

    throw Error ("--format is vst3 or vst2, not " + text);
}

static int parsePasses (const juce::String& text)
{
    // Converting to a number and back finds what getIntValue lets through: "5x" gives 5, and "5"
    // differs from "5x". Numbers too large for an int fail in the same way, while "0" passes this
    // test and fails the second.
    if (text != juce::String (text.getIntValue()) || text.getIntValue() < 1)
        throw Error ("--max-passes needs a number from 1 up, not " + text);

    return text.getIntValue();
}

/** Finds out before the long work what would make it fail, or cost the user a file. */
static void checkOutputs (const Options& options)
{
    std::set<juce::File> taken;

    // Links are followed, so an output that is a link to an input counts as that input. The result
    // of insert is ignored here, so the same input may be given twice.
    for (const auto& input : options.inputs)
        taken.insert (input.file.getLinkedTarget());

    // The file for --load-state is not in the set, so a state may be loaded from and saved to the
    // same file.
    for (const auto& file : { options.out, options.unmixed, options.saveState })
    {
        if (file == juce::File())
            continue;

        // insert reports false when the target is already there, as an input or as an earlier
        // output.
        if (! taken.insert (file.getLinkedTarget()).second)
            throw Error (file.getFullPathName() + " is given twice and would be overwritten");

        // The output need not exist yet, but its folder must.
        if (file.isDirectory() || ! file.getParentDirectory().isDirectory() || ! file.hasWriteAccess())
            throw Error (file.getFullPathName() + " cannot be written");
    }
}

static void check (const Options& options)
{
    if (options.inputs.empty())
        throw Error ("There is nothing to mix: give --voice, --music or --effects");

    if (options.show && (options.out != juce::File() || options.unmixed != juce::File()))
        throw Error ("--show writes no audio: leave out --out and --unmixed");

    if (! options.show && options.out == juce::File())
        throw Error ("Say with --out where the mix goes, or give --show");

    checkOutputs (options);
}

Options Options::parse (const juce::StringArray& arguments)
{
    Options options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        // A copy, since value moves i on and its message still has to name the option.
        const auto name = arguments[i];

        const auto value = [&]
        {
            // Past the end, a StringArray gives an empty string, so an option without its value at
            // the end of the line is caught here too.
            if (arguments[++i].isEmpty() || arguments[i].startsWith ("--"))
                throw Error (name + " needs a value");

            return arguments[i];
        };

        // Relative paths start at the working directory, while getChildFile takes an absolute path
        // as it is.
        const auto file = [&] { return juce::File::getCurrentWorkingDirectory().getChildFile (value()); };

        // clang-format off
        if      (name == "--voice")      options.inputs.push_back ({ SourceType::Voice, file() });
        else if (name == "--music")      options.inputs.push_back ({ SourceType::Music, file() });
        else if (name == "--effects")    options.inputs.push_back ({ SourceType::SoundFX, file() });
        else if (name == "--out")        options.out = file();
        else if (name == "--unmixed")    options.unmixed = file();
        else if (name == "--save-state") options.saveState = file();
        else if (name == "--load-state") options.loadState = file();
        else if (name == "--plugins")    options.plugins = file();
        else if (name == "--format")     options.format = parseFormat (value());
        else if (name == "--max-passes") options.maxPasses = parsePasses (value());
        else if (name == "--show")       options.show = true;
        else if (name == "--help")       options.help = true;
        else                             throw Error ("Unknown option " + name + "; try --help");
        // clang-format on
    }

    // With --help the checks are left out, so it works without inputs or outputs. An unknown
    // option beside it still throws in the loop above.
    if (! options.help)
        check (options);

    return options;
}
} // namespace OVM::Lab
