// Turns the header's declarations into definitions, so it must precede the include.
#define OVM_IDENTIFIER(name, text) extern const juce::Identifier name { text };

#include "Core/Identifiers.h"
