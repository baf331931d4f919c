// The options of the program's command line, as data: the long command words and the
// one-letter options, in the order in which they are registered and reported.
#pragma once

#include "ShellToProgram.h"

#include <cstddef>

enum class OptionKind {
    RequiredValue,   // the value is attached or is the next token
    Switch,          // no value
    AttachedValue,   // an optional value, which must be attached
};

struct CommandLineOption {
    const wchar_t* name;
    const wchar_t* shortName;   // empty: none
    OptionKind kind;
    const wchar_t* description;
    bool isCommand;             // a long command word; else a one-letter option
};

extern const CommandLineOption kCommandLineOptions[];
extern const size_t kCommandLineOptionCount;

// The caption of the option descriptions.
extern const wchar_t kCommandLineCaption[];

// Registers every option in table order with the engine's AddValueOption, AddSwitch and
// AddOptionalValueOption (the engine itself, or a proxy that reaches it).
template <class Engine>
void RegisterCommandLineOptions(Engine& engine)
{
    for (size_t i = 0; i < kCommandLineOptionCount; ++i) {
        const CommandLineOption& option = kCommandLineOptions[i];
        switch (option.kind) {
        case OptionKind::RequiredValue:
            engine.AddValueOption(option.name, option.shortName, option.description, option.isCommand);
            break;
        case OptionKind::Switch:
            engine.AddSwitch(option.name, option.shortName, option.description, option.isCommand);
            break;
        case OptionKind::AttachedValue:
            engine.AddOptionalValueOption(option.name, option.shortName, option.description, option.isCommand);
            break;
        }
    }
}
