// Numbers of the dialog templates, controls and texts of the resource library that the
// operation dialogs use.
#pragma once

namespace dialog_ids {

// The laid-out message box.
constexpr int kCustomBox = 340;
constexpr int kCustomBoxFontSource = 1327;   // its font becomes the font of every part
constexpr int kCustomBoxSpare = 1291;
constexpr int kCustomBoxCheck = 1341;        // toggles the box's check state
// Answer buttons of the overwrite questions, beside IDYES, IDNO and IDCANCEL.
constexpr int kAnswerNoToAll = 1246;
constexpr int kAnswerYesToAll = 1247;
constexpr int kAnswerNewerOnly = 1249;

// Password of an archive or item.
constexpr int kDecrypt = 219;
constexpr int kDecryptSkip = 3;              // ends the dialog with kDecryptSkipCode
constexpr int kDecryptSkipCode = 5;
constexpr int kDecryptEdit = 1139;
constexpr int kDecryptMask = 1101;
constexpr int kDecryptName = 1293;
constexpr int kDecryptSpare = 1292;

// New password with confirmation.
constexpr int kEncrypt = 220;
constexpr int kEncryptEdit = 1146;
constexpr int kEncryptConfirm = 1147;
constexpr int kEncryptMask = 1148;
constexpr int kEncryptLabel = 1294;
constexpr int kEncryptHeading = 1302;
constexpr int kEncryptMethodFirst = 1317;
constexpr int kEncryptMethodSecond = 1318;
constexpr int kEncryptMethodLabel = 1319;

// Result of an archive test.
constexpr int kCheckArchive = 256;
constexpr int kCheckArchiveText = 1270;

// Texts.
constexpr int kTextProgramName = 135;
constexpr int kTextEncryptLabelPlain = 222;
constexpr int kTextEncryptLabelWithMethod = 223;
constexpr int kTextPasswordHeading = 313;
constexpr int kTextPasswordsDiffer = 205;
constexpr int kTextPasswordEmpty = 306;
constexpr int kTextWrongPasswordTitle = 215;
constexpr int kTextEnterPasswordFor = 214;
constexpr int kTextPasswordNameSuffix = 346;
constexpr int kTextTesting = 122;
constexpr int kTextNoErrorsIn = 125;
constexpr int kTextOneErrorHeader = 249;
constexpr int kTextErrorsHeader = 127;
constexpr int kTextOneErrorFooter = 126;
constexpr int kTextErrorsFooter = 248;

} // namespace dialog_ids
