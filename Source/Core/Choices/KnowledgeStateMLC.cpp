/*
 * Lists the states of knowledge, from missing to more than two hours old. The ages of 10 seconds,
 * 5 minutes and 2 hours stand here only as words in the labels; this table does no timing.
 */
#include "Core/Choices/Choices.h"
#include "Core/Identifiers.h"

namespace OVM::KnowledgeState
{
OptionTable<State> getOptionTable (State)
{
    return {
        { MissingInfo, DVT::KnowledgeState::MissingInfo, "Missing Info" },
        { KnownUnknown, DVT::KnowledgeState::KnownUnknown, "Known Unknown" },
        { SuspectedUnknown, DVT::KnowledgeState::SuspectedUnknown, "Suspected Unknown" },
        { UpdatedVeryShortAgo, DVT::KnowledgeState::UpdatedVeryShortAgo, "Learned Less Than 10 Seconds Ago" },
        { UpdatedShortAgo, DVT::KnowledgeState::UpdatedShortAgo, "Learned Less Than 5 Minutes Ago" },
        { UpdatedMediumAgo, DVT::KnowledgeState::UpdatedMediumAgo, "Learned Less Than 2 Hours Ago" },
        { UpdatedLongAgo, DVT::KnowledgeState::UpdatedLongAgo, "Learned More Than 2 Hours Ago" },
    };
}
} // namespace OVM::KnowledgeState
