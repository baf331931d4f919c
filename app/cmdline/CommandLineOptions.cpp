/*
 * Defines the table of command-line options and its entry count. Each entry gives a word, a short
 * form, how the option takes its value, a description and a flag that is true for the word options
 * and the two help entries and false for every one-letter option. The one-letter entries use their
 * letter as both word and short form.
 */
#include "CommandLineOptions.h"

const wchar_t kCommandLineCaption[] = L"Ravo command line options";

// The word options come from the kWord constants and have an empty short form. Letters that differ
// only by case, such as t and T, w and W, j and J, and p and P, are separate entries. The letters
// e, a, m, s, i, t and T take an attached value; x, W, w, j, J, b and l take a required value; the
// rest are switches.
const CommandLineOption kCommandLineOptions[] = {
    {kWordOpenArchive, L"", OptionKind::RequiredValue, L"Open archive", true},
    {kWordAddFile, L"", OptionKind::RequiredValue, L"Add to Zip file", true},
    {kWordAddToNamedZip, L"", OptionKind::RequiredValue, L"Add to specific Zip file", true},
    {kWordAddToNamedZipAndMail, L"", OptionKind::RequiredValue, L"Add to specific Zip file and Email", true},
    {kWordShowSettings, L"", OptionKind::Switch, L"Show Settings dialog", true},
    {kWordExtractArchive, L"", OptionKind::RequiredValue, L"Extract archive", true},
    {kWordExtractHere, L"", OptionKind::RequiredValue, L"Extract here", true},
    {kWordExtractToFolder, L"", OptionKind::RequiredValue, L"Extract to folder", true},
    {kWordExtractHereUsingFilenames, L"", OptionKind::RequiredValue, L"Extract here using filenames",
     true},
    {kWordAddDropFiles, L"", OptionKind::RequiredValue, L"Add drop files", true},
    {L"help", L"h", OptionKind::Switch, L"Show command string help", true},
    {L"how-to", L"?", OptionKind::Switch, L"Command string help synonym", true},
    {L"e", L"e", OptionKind::AttachedValue, L"Extract files", false},
    {L"a", L"a", OptionKind::AttachedValue, L"Add files", false},
    {L"m", L"m", OptionKind::AttachedValue, L"Move files", false},
    {L"s", L"s", OptionKind::AttachedValue, L"Encrypt archive", false},
    {L"i", L"i", OptionKind::AttachedValue, L"Include files with specified attributes", false},
    {L"t", L"t", OptionKind::AttachedValue,
     L"Include files with a date equal to or more recent than the date specified", false},
    {L"T", L"T", OptionKind::AttachedValue,
     L"Include files with a date equal to or more recent than the date specified", false},
    {L"x", L"x", OptionKind::RequiredValue, L"Files to exclude", false},
    {L"W", L"W", OptionKind::RequiredValue, L"Exclude files with specified attributes", false},
    {L"w", L"w", OptionKind::RequiredValue, L"Include files with specified attributes", false},
    {L"j", L"j", OptionKind::RequiredValue, L"Do not store attributes in the Zip file", false},
    {L"J", L"J", OptionKind::RequiredValue, L"Store  attributes in the Zip file (default)", false},
    {L"b", L"b", OptionKind::RequiredValue, L"Alternative temporary path", false},
    {L"u", L"u", OptionKind::Switch, L"Update archive", false},
    {L"f", L"f", OptionKind::Switch, L"Freshen archive", false},
    {L"d", L"d", OptionKind::Switch, L"Delete from zip", false},
    {L"p", L"p", OptionKind::Switch, L"Store folder names", false},
    {L"P", L"P", OptionKind::Switch, L"Store folder names", false},
    {L"r", L"r", OptionKind::Switch, L"Store folder names", false},
    {L"k", L"k", OptionKind::Switch, L"Do not update the Zip file's file date", false},
    {L"l", L"l", OptionKind::RequiredValue, L"Compress algorithm (d,e,b), compress level (0-5)", false},
};

// The count is worked out from the array's size, so adding or removing an entry keeps it right.
// The 33 entries above give 33.
const size_t kCommandLineOptionCount = sizeof(kCommandLineOptions) / sizeof(kCommandLineOptions[0]);
