// Every resource id of Lexorn.dll by name: strings (IDS_), dialog templates (IDD_), controls
// (IDC_), icons (IDI_), bitmaps (IDB_), menus, accelerators and tool bars (IDR_), and menu and
// tool-bar commands (ID_). The resource scripts and the program include this one header; the
// values are fixed, because other programs and stored settings rely on them.
//
// Plain #defines only: windres reads this file as well as the compiler. Standard control ids
// (IDOK, IDCANCEL, ...) are the system's own; controls without a role of their own are IDC_STATIC.
#ifndef RAVO_LEXORN_RESOURCE_H
#define RAVO_LEXORN_RESOURCE_H

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// ==============================================================================================
// Strings, dialogs and icons by area
// ==============================================================================================

// --- Program, main window and status bar -----------------------------------------------------

#define IDS_MAIN_WINDOW_TITLE                128   // title of the main window without archive
#define IDS_PROGRAM_NAME                     135   // message box caption, shell menu label, first part of the ProgID
#define IDS_WINDOW_TITLE_WITH_ARCHIVE        149   // %1% program name, %2% archive file name
#define IDS_ADDRESS_BAND                     345   // rebar band of the address bar
#define IDS_FOLDER_PANE_CAPTION              163
#define IDS_FOLDER_PANE_CLOSE_TIP            198   // tool tip of the folder pane's close button
#define IDS_ARCHIVE_EMPTY                    114   // text of the empty item list
#define IDS_STATUS_NO_ARCHIVE                170
#define IDS_STATUS_FILES_SIZE                171   // %1% number of files (a number), %2% total size
#define IDS_SIZE_UNIT_BYTES                  172
#define IDS_SIZE_UNIT_KB                     173
#define IDS_SIZE_UNIT_MB                     174
#define IDS_SIZE_UNIT_GB                     175
#define IDS_ATTRIBUTES_COLUMN_TIP            216

// Icons.
#define IDI_PROGRAM                          128   // the program's icon: the big icon of its windows and dialogs

// --- Item columns and properties -------------------------------------------------------------

#define IDS_COLUMN_NAME                      138
#define IDS_COLUMN_TYPE                      139
#define IDS_COLUMN_MODIFIED                  140
#define IDS_COLUMN_SIZE                      141
#define IDS_COLUMN_PACKED                    142
#define IDS_COLUMN_RATIO                     143
#define IDS_COLUMN_ATTRIBUTES                144
#define IDS_COLUMN_PATH                      145
#define IDS_COLUMN_CRC                       146
#define IDS_FILE_PROPERTIES_TITLE            147
#define IDS_FOLDER_PROPERTIES_TITLE          148
#define IDS_ARCHIVE_PROPERTIES_TITLE         162
#define IDS_PROPERTY_NAME                    150
#define IDS_PROPERTY_TYPE                    151
#define IDS_PROPERTY_SIZE                    152
#define IDS_PROPERTY_PACKED_SIZE             153
#define IDS_PROPERTY_RATIO                   154
#define IDS_PROPERTY_ITEM_MODIFIED           155   // of a file
#define IDS_PROPERTY_LOCATION                156
#define IDS_PROPERTY_CRC                     157
#define IDS_PROPERTY_FILE_COUNT              158
#define IDS_PROPERTY_FOLDER_MODIFIED         159   // of a folder or the archive
#define IDS_PROPERTY_COMPRESSION_RATIO       160
#define IDS_PROPERTY_ATTRIBUTES              161
#define IDS_PROPERTIES_GENERAL_TAB           241

// --- Folders and paths -----------------------------------------------------------------------

#define IDS_ASK_CREATE_FOLDER                105   // %1% file name, %2% folder
#define IDS_CANNOT_CREATE_FOLDER             106   // %1% folder
#define IDS_PATH_NOT_USABLE                  108
#define IDS_FOLDER_DOES_NOT_EXIST            287   // %1% folder
#define IDS_NO_TEMP_FOLDER                   288
#define IDS_CHANGED_FILES_KEPT               377   // %1% folder

// --- Operations and their progress -----------------------------------------------------------

#define IDS_OPERATION_EXTRACTING             188
#define IDS_OPERATION_ADDING                 189
#define IDS_OPERATION_TESTING                190
#define IDS_OPERATION_DELETING               191
#define IDS_OPERATION_SPLITTING_MERGING      348
#define IDS_OPERATION_LOOKING_FOR_FILES      335
#define IDS_ASK_CANCEL_OPERATION             322
#define IDS_ERROR_CAPTION                    182
#define IDS_CRC_ERROR_CAPTION                218
#define IDS_CRC_ERROR_IN                     219   // %1% item
#define IDS_DATA_ERROR_CAPTION               266
#define IDS_DATA_ERROR_IN                    267   // %1% item
#define IDS_UNSUPPORTED_METHOD_CAPTION       233
#define IDS_UNSUPPORTED_METHOD_IN            194   // %1% item
#define IDS_UNSUPPORTED_ENCRYPTION_CAPTION   315
#define IDS_UNSUPPORTED_ENCRYPTION_IN        314   // %1% item
#define IDS_ARCHIVE_NOT_READABLE             312
#define IDS_CANNOT_CREATE_FILE_CAPTION       232
#define IDS_CANNOT_CREATE_FILE               209   // %1% file
#define IDS_DRIVE_WRITE_PROTECTED            317   // %1% drive, %2% file
#define IDS_ACCESS_DENIED_IN_FOLDER          357   // %1% name, %2% folder
#define IDS_ARCHIVE_NOT_WRITABLE             101
#define IDS_FILE_IN_USE_CAPTION              257
#define IDS_FILE_IN_USE_RETRY                256   // %1% file
#define IDS_NOTHING_TO_ADD_CAPTION           302
#define IDS_NOTHING_NEWER_TO_ADD             290
#define IDS_DISK_NO_SPACE                    208
#define IDS_NOT_AN_ARCHIVE                   164
#define IDS_PATH_TOO_LONG_CAPTION            303
#define IDS_PATH_TOO_LONG_TO_ADD             304   // %1% path
#define IDS_PATH_TOO_LONG_FOLDER_TO_ADD      480   // %1% path
#define IDS_FILE_FOLDER_NAME_CLASH           305   // %1% path
#define IDS_ITEM_DAMAGED_SKIPPED             121
#define IDS_DISK_FULL                        230
#define IDS_CONFIRM_REPLACE_CAPTION          286
#define IDS_ASK_REPLACE_READ_ONLY            277   // %1% file
#define IDS_DESTINATION_HOLDS_FILE           102   // %1% file
#define IDS_ASK_REPLACE_EXISTING             261
#define IDS_ASK_REPLACE_WITH_THIS            274
#define IDS_CANNOT_DELETE_FILE_CAPTION       291
#define IDS_FILE_IN_USE_NOT_DELETED          297   // %1% file
#define IDS_TYPE_CANNOT_DELETE               116
#define IDS_CANNOT_DELETE_CAPTION            117
#define IDS_CANNOT_OPEN_ARCHIVE_CAPTION      269
#define IDS_CANNOT_OPEN_ARCHIVE_NAMED        275   // %1% archive
#define IDS_OPENED_NOT_AN_ARCHIVE            268
#define IDS_ASK_UPDATE_CHANGED_FILE          217   // %1% file

// Progress dialog.
#define IDD_PROGRESS                         234
#define IDC_PROGRESS_BAR                     1235
#define IDC_PROGRESS_CURRENT_PATH            1236  // the item being worked on
#define IDC_PROGRESS_OPERATION               1237  // what the operation does

// Laid-out message box: the program builds its visible parts at run time.
#define IDD_CUSTOM_MESSAGE_BOX               340
#define IDC_CUSTOM_BOX_FONT_SOURCE           1327  // its font becomes the font of every part
#define IDC_CUSTOM_BOX_SPARE                 1291
#define IDC_CUSTOM_BOX_CHECK                 1341  // "Do not ask again": toggles the check state

// Answers of the overwrite questions, beside IDYES, IDNO and IDCANCEL: hidden buttons of
// IDD_CUSTOM_MESSAGE_BOX that give the captions, and the command ids the box ends with.
#define IDC_ANSWER_NO_TO_ALL                 1246
#define IDC_ANSWER_YES_TO_ALL                1247
#define IDC_ANSWER_NEWER_ONLY                1249  // "Newer to All"

// --- Opening, creating and changing archives -------------------------------------------------

#define IDS_OPEN_FAILED_CAPTION              310
#define IDS_ARCHIVE_NOT_FOUND                311
#define IDS_ARCHIVE_IN_USE                   195
#define IDS_ARCHIVE_IN_USE_CAPTION           196
#define IDS_ASK_OPEN_EXISTING_ARCHIVE        177   // %1% archive
#define IDS_NO_FILES_TO_WORK_ON              351
#define IDS_SAME_NAME_LEFT_OUT               493   // %1% files, one a line
#define IDS_DELETE_CAPTION                   358
#define IDS_NOTHING_TO_DELETE                359
#define IDS_ASK_DELETE_ALL_CONTENT           110
#define IDS_ARCHIVE_ENCRYPTED                321
#define IDS_SHORTCUT_PLACED                  167   // %1% archive
#define IDS_TYPE_CANNOT_SPLIT                355   // %1% archive type
#define IDS_OPERATION_NOT_ALLOWED            115   // %1% reason, %2% archive type
#define IDS_OPERATION_NOT_ALLOWED_CAPTION    283   // %1% the reason's title
#define IDS_REASON_CANNOT_ADD                252
#define IDS_REASON_CANNOT_DELETE             251
#define IDS_REASON_CANNOT_ADD_TITLE          284
#define IDS_REASON_CANNOT_DELETE_TITLE       285
#define IDS_CANNOT_CREATE_ARCHIVE_FOLDER     220   // %1% folder
#define IDS_NEW_FOLDER_NAME                  221
#define IDS_NO_ITEM_MATCHES_MASK             316

// --- Add-files dialogs -----------------------------------------------------------------------

#define IDS_ADD_FILES_CAPTION                118
#define IDS_ADD_NONE_EXISTS                  276
#define IDS_ADD_FILES_OK_BUTTON              278
#define IDS_ADD_ALL_FILES_PATTERN            298
#define IDS_ADD_SHOW_OPTIONS                 119
#define IDS_ADD_HIDE_OPTIONS                 120
#define IDS_ADD_COMPRESSION                  204
#define IDS_ADD_PRESS_COMPRESSION            201
#define IDS_ADD_MODE_ADD                     235
#define IDS_ADD_MODE_MOVE                    236
#define IDS_ADD_MODE_FRESHEN                 237
#define IDS_ADD_MODE_UPDATE                  238
#define IDS_ADD_BUTTON_ADD                   231
#define IDS_ADD_BUTTON_MOVE                  282
#define IDS_ADD_BUTTON_FRESHEN               281
#define IDS_ADD_BUTTON_UPDATE                280
#define IDS_ITEMS_DROPPED                    181   // %1% count of the items to add (a number)
#define IDS_NO_TYPE_FOR_EXTENSION            255   // %1% extension
#define IDS_SINGLE_FILE_TYPE                 260   // %1% extension

// Volume sizes.
#define IDS_VOLUME_1_2_MB                    295
#define IDS_VOLUME_1_44_MB                   296
#define IDS_VOLUME_2_8_MB                    262
#define IDS_VOLUME_16_MB                     263
#define IDS_VOLUME_32_MB                     264
#define IDS_VOLUME_64_MB                     265
#define IDS_VOLUME_650_MB                    270
#define IDS_VOLUME_700_MB                    271
#define IDS_VOLUME_4_GB                      272
#define IDS_VOLUME_4_7_GB                    273
#define IDS_VOLUME_OTHER_SIZE                210

// Compression dialog: method and level of the format being written.
#define IDD_COMPRESSION                      258
#define IDC_COMPRESSION_METHOD               1275  // combo box of the compressor's methods
#define IDC_COMPRESSION_LEVEL                1276  // combo box of its levels

// --- Archive name dialogs --------------------------------------------------------------------

#define IDS_NEW_ARCHIVE_CAPTION              192
#define IDS_OPEN_ARCHIVE_CAPTION             193
#define IDS_ARCHIVE_NAME_LABEL               199
#define IDS_CREATE_BUTTON                    279
#define IDS_ARCHIVE_FILTERS                  109   // name|pattern pairs
#define IDS_ALL_SUPPORTED_ARCHIVES           247
#define IDS_FILE_DOES_NOT_EXIST              301   // %1% file
#define IDS_DRIVE_NOT_USABLE                 309

// --- Passwords -------------------------------------------------------------------------------

#define IDS_PASSWORD_HEADING                 313
#define IDS_PASSWORD_LABEL_PLAIN             222
#define IDS_PASSWORD_LABEL_WITH_METHOD       223
#define IDS_PASSWORDS_DIFFER                 205
#define IDS_PASSWORD_EMPTY                   306
#define IDS_WRONG_PASSWORD_CAPTION           215
#define IDS_ENTER_PASSWORD_FOR               214   // %1% shortened path followed by IDS_PASSWORD_NAME_SUFFIX
#define IDS_PASSWORD_NAME_SUFFIX             346

// Password of an encrypted archive or item.
#define IDD_ENTER_PASSWORD                   219
#define IDC_ENTER_PASSWORD_PROMPT            1293  // names the archive or item
#define IDC_ENTER_PASSWORD_EDIT              1139
#define IDC_ENTER_PASSWORD_HIDE              1101  // hides the typed characters
#define IDC_ENTER_PASSWORD_SPARE             1292
#define IDC_ENTER_PASSWORD_SKIP              3     // skips the item

// New password, typed twice, and the encryption method.
#define IDD_SET_PASSWORD                     220
#define IDC_SET_PASSWORD_HEADING             1302
#define IDC_SET_PASSWORD_LABEL               1294
#define IDC_SET_PASSWORD_EDIT                1146
#define IDC_SET_PASSWORD_CONFIRM             1147
#define IDC_SET_PASSWORD_HIDE                1148  // hides the typed characters
#define IDC_SET_PASSWORD_METHOD_LABEL        1319
#define IDC_SET_PASSWORD_METHOD_STANDARD     1317  // the format's own encryption
#define IDC_SET_PASSWORD_METHOD_AES256       1318

// --- Split and merge -------------------------------------------------------------------------

#define IDS_SPLIT_SIZE_TIP                   347
#define IDS_SPLIT_ENTER_SIZE                 354
#define IDS_SPLIT_SIZE_INVALID               344
#define IDS_SPLIT_SIZE_TOO_LARGE             353
#define IDS_SPLIT_SIZE_ZERO                  352
#define IDS_ASK_MERGE_OVER_VOLUMES           360
#define IDS_ASK_REPLACE_TARGET               356   // %1% file

// --- Viewing files ---------------------------------------------------------------------------

#define IDS_VIEW_SELECT_FILE                 165
#define IDS_VIEWER_MISSING                   111
#define IDS_OPEN_WITH                        200
#define IDS_VIEWER_TITLE_PREFIX              308   // followed directly by the file name
#define IDS_ASK_OPEN_DANGEROUS               211   // %1% list of files
#define IDS_DANGEROUS_AND_MORE               212
#define IDS_DANGEROUS_FILES_URL              213
#define IDS_INVALID_FOLDER_NAME              168   // %1% name

// --- Test result -----------------------------------------------------------------------------

#define IDS_TEST_RESULTS_CAPTION             122
#define IDS_TEST_ITEM_OK                     123
#define IDS_TEST_ITEM_CRC_ERROR              258
#define IDS_TEST_ITEM_NO_PASSWORD            336
#define IDS_TEST_ITEM_DATA_ERROR             124
#define IDS_TEST_ITEM_UNSUPPORTED            259
#define IDS_TEST_NO_ERRORS_IN                125   // %1% archive
#define IDS_TEST_ONE_ERROR_HEADER            249
#define IDS_TEST_ERRORS_HEADER               127
#define IDS_TEST_ONE_ERROR_FOOTER            126   // %1% count (a number), %2% archive
#define IDS_TEST_ERRORS_FOOTER               248   // %1% count (a number), %2% archive

// Test result dialog.
#define IDD_TEST_RESULTS                     256
#define IDC_TEST_RESULTS_TEXT                1270  // rich edit with the coloured result

// --- About -----------------------------------------------------------------------------------

#define IDS_ABOUT_SUPPORT_LINK               137   // %1% the support address
#define IDS_ABOUT_VERSION                    169   // %1% version
#define IDS_ABOUT_COPYRIGHT                  178
#define IDS_ABOUT_ENGINE_VERSION             179   // %1% major, %2% minor (numbers)

// --- Web addresses ---------------------------------------------------------------------------

#define IDS_URL_HOME                         289
#define IDS_URL_SUPPORT                      136

// --- Settings --------------------------------------------------------------------------------

#define IDS_SETTINGS_GENERAL_PAGE            129
#define IDS_SETTINGS_FOLDERS_PAGE            130
#define IDS_SETTINGS_SHELL_PAGE              197
#define IDS_SETTINGS_VIEW_PAGE               323
#define IDS_CHOOSE_TEMP_FOLDER               226
#define IDS_ASK_RESTORE_DEFAULTS             299
#define IDS_RESTORE_DEFAULTS_CAPTION         300
#define IDS_SHORTCUTS_NEED_ADMIN             350
#define IDS_ADMIN_NEEDED_CAPTION             318
#define IDS_SHELL_EXTENSION_NEEDS_ADMIN      319
#define IDS_SHELL_EXTENSION_ON               103
#define IDS_SHELL_EXTENSION_OFF              104
#define IDS_TOOLBAR_STYLE_HIDDEN             330
#define IDS_TOOLBAR_STYLE_LARGE              331
#define IDS_TOOLBAR_STYLE_SMALL              332
#define IDS_TOOLBAR_STYLE_CLASSIC            333
#define IDS_LIST_MODE_DETAILS                326
#define IDS_LIST_MODE_ICONS                  327
#define IDS_LIST_MODE_LIST                   328
#define IDS_LIST_MODE_TILES                  329
#define IDS_SETTINGS_NOT_SAVED               370   // %1% settings file, %2% reason

// --- Updates ---------------------------------------------------------------------------------

#define IDS_UPDATE_HOST                      229
#define IDS_UPDATE_PATH                      227   // the query follows it directly
#define IDS_UPDATE_QUERY                     307   // %1% version, %2% 1 or 0, %3% client id, %4% IDS_LANGUAGE_CODE
#define IDS_LANGUAGE_CODE                    112
#define IDS_UPDATE_REQUEST_FAILED            339
#define IDS_NO_INTERNET                      202
#define IDS_NO_NEWER_VERSION                 203
#define IDS_ASK_DOWNLOAD_NEWER               228
#define IDS_WHATS_NEW                        320

// The update-available dialog, and the failure of a check the user asked for.
#define IDD_UPDATE                           257
#define IDC_UPDATE_DONT_SHOW_AGAIN           1272  // check box, shown for automatic checks only
#define IDC_UPDATE_DOWNLOAD                  1273  // opens the install address; ends the dialog with 1
#define IDC_UPDATE_LATER                     1274  // postpones the update
#define IDC_UPDATE_MESSAGE                   1295  // text: IDS_ASK_DOWNLOAD_NEWER
#define IDS_UPDATE_CHECK_FAILED              470

// --- Command line ----------------------------------------------------------------------------

#define IDS_CMDLINE_NOTHING_TO_DO            166
#define IDS_CMDLINE_UNREADABLE               343
#define IDS_CMDLINE_ONE_OPERATION            337
#define IDS_CMDLINE_NAME_ARCHIVE_TO_EXTRACT  340
#define IDS_CMDLINE_NAME_ARCHIVE_AND_FILES   341
#define IDS_CMDLINE_BAD_DATE                 342
#define IDS_CMDLINE_TYPE_NOT_WRITABLE        349
#define IDS_CMDLINE_HELP                     239

// --- Shell extension -------------------------------------------------------------------------

#define IDS_SHELL_OPEN                       113
#define IDS_SHELL_ADD_TO_ARCHIVE             131
#define IDS_SHELL_ADD_TO_ZIP                 132   // %1% proposed archive name
#define IDS_SHELL_ADD_TO_ZIP_EMAIL           133   // %1% proposed archive name
#define IDS_SHELL_SETTINGS                   134
#define IDS_SHELL_EXTRACT                    184
#define IDS_SHELL_EXTRACT_HERE               185
#define IDS_SHELL_EXTRACT_TO_FOLDER          186   // %1% proposed folder name
#define IDS_SHELL_EXTRACT_EACH               187
#define IDS_SHELL_PROGRAM_MISSING            176
#define IDS_SHELL_MENU_NAME                  244

// --- Status bar texts of the window framework ------------------------------------------------

#define IDS_FRAME_IDLE                       57345 // the status bar when nothing is under way
#define IDS_FRAME_SC_SIZE                    61184 // system menu: size
#define IDS_FRAME_SC_MOVE                    61185
#define IDS_FRAME_SC_MINIMIZE                61186
#define IDS_FRAME_SC_MAXIMIZE                61187
#define IDS_FRAME_SC_NEXT_WINDOW             61188
#define IDS_FRAME_SC_PREVIOUS_WINDOW         61189
#define IDS_FRAME_SC_CLOSE                   61190
#define IDS_FRAME_SC_RESTORE                 61202
#define IDS_FRAME_SC_TASK_LIST               61203
#define IDS_FRAME_ACTIVATE_WINDOW            61215
#define IDS_FRAME_RECENT_ARCHIVE             61402 // an entry of the recent archives

// ==============================================================================================
// Sections that are filled as the program grows: keep each area in its own section.
// ==============================================================================================

// --- Main window: menus, accelerators, tool bars, bitmaps ------------------------------------
// A tool-bar resource (type 241: version, image width and height, count, command ids) and the
// bitmap of its images share one id. "_OLD" sets are for common controls before version 6.

#define RT_TOOLBAR_RESOURCE                  241   // resource type of tool-bar resources
#define IDR_MAINFRAME                        128   // main window: menu and accelerators (icon IDI_PROGRAM, title IDS_MAIN_WINDOW_TITLE)
#define IDR_MENU_IMAGES                      232   // images of menu items
#define IDR_LIST_MODE_MENU                   233   // drop-down of the address bar: list modes
#define IDR_VIEW_MENU                        236   // context menu of the rebar
#define IDR_TOOLBAR_CLASSIC_OLD              270   // tool bar, views 0 and 3
#define IDR_ADDRESS_TOOLBAR_OLD              271   // buttons of the address bar
#define IDR_TOOLBAR_CLASSIC                  272
#define IDR_ADDRESS_TOOLBAR                  273
#define IDB_TOOLBAR_CLASSIC_DISABLED_OLD     274
#define IDB_ADDRESS_TOOLBAR_DISABLED_OLD     275
#define IDB_TOOLBAR_CLASSIC_DISABLED         276
#define IDB_ADDRESS_TOOLBAR_DISABLED         277
#define IDR_TOOLBAR_SMALL                    307   // tool bar, view 2
#define IDR_TOOLBAR_SMALL_OLD                309
#define IDR_TOOLBAR_LARGE_OLD                311   // tool bar, view 1
#define IDR_TOOLBAR_LARGE                    313
#define IDB_TOOLBAR_SMALL_DISABLED           315
#define IDB_TOOLBAR_LARGE_DISABLED           316
#define IDB_TOOLBAR_SMALL_DISABLED_OLD       318
#define IDB_TOOLBAR_LARGE_DISABLED_OLD       319

// Texts of the main window's own.
#define IDS_WINDOW_HANDLER_FAILED            1901  // %1% what failed, as the error describes it


// --- Archive view: menus and strings ---------------------------------------------------------
// Popup menus of the view; the items of each sit in its first submenu.

#define IDR_MENU_LIST_HEADER                 235   // the list header: which columns are shown
#define IDR_MENU_FOLDER_ENTRY                237   // a folder in the list
#define IDR_MENU_FILE_ENTRIES                238   // files in the list, and the list's background
#define IDR_MENU_TREE                        239   // a folder in the tree

// Items of the header menu: ID_COLUMN_SHOW_NAME + column id (0 to 8).
#define ID_COLUMN_SHOW_NAME                  32831
#define ID_COLUMN_SHOW_TYPE                  32832
#define ID_COLUMN_SHOW_MODIFIED              32833
#define ID_COLUMN_SHOW_SIZE                  32834
#define ID_COLUMN_SHOW_RATIO                 32835
#define ID_COLUMN_SHOW_PACKED                32836
#define ID_COLUMN_SHOW_CRC                   32837
#define ID_COLUMN_SHOW_ATTRIBUTES            32838
#define ID_COLUMN_SHOW_PATH                  32839

// Items of the entry and tree menus (besides the commands of the menu bar).
#define ID_ITEM_GO_UP                        32849
#define ID_ITEM_FOLDER_PROPERTIES            32850
#define ID_ITEM_OPEN_FOLDER                  32851
#define ID_ITEM_FILE_PROPERTIES              32853
#define ID_ITEM_OPEN                         32854 // a file: open with the system's choice; the tree: open the folder

// The folder pane's close button and its image; the list's watermark.
#define ID_PANE_CLOSE                        0xE152
#define IDB_PANE_CLOSE                       263
#define IDB_WATERMARK                        204

// --- Command ids of menus and tool bar -------------------------------------------------------
// Each command's string (same id) is "help text\nlabel".

// File.
#define ID_ARCHIVE_NEW                       57600
#define ID_ARCHIVE_OPEN                      57601
#define ID_ARCHIVE_CLOSE                     32772
#define ID_ARCHIVE_EMAIL                     32773
#define ID_ARCHIVE_PRINT                     57607
#define ID_ARCHIVE_PROPERTIES                32774
#define ID_ARCHIVE_SHORTCUT                  32775
#define ID_APP_EXIT                          57665

// Actions.
#define ID_ACTION_ADD                        32777
#define ID_ACTION_DELETE                     32812
#define ID_ACTION_EXTRACT                    32791
#define ID_ACTION_VIEW                       32792
#define ID_ACTION_ENCRYPT                    32797
#define ID_ACTION_SPLIT_MERGE                32887
#define ID_ACTION_TEST                       32798

// Edit.
#define ID_EDIT_COPY                         32872
#define ID_EDIT_PASTE                        32874
#define ID_EDIT_SELECT_ALL                   32793
#define ID_EDIT_SELECT_NONE                  32867
#define ID_EDIT_INVERT_SELECTION             32794
#define ID_EDIT_SELECT_BY_MASK               32795

// View: tool bar, status bar, styles and list modes.
#define ID_TOOLBAR_HIDDEN                    32880
#define ID_TOOLBAR_LARGE                     32881
#define ID_TOOLBAR_SMALL                     32882
#define ID_TOOLBAR_CLASSIC                   32883
#define ID_TOOLBAR_LABELS                    32884
#define ID_VIEW_STATUS_BAR                   59393
#define ID_VIEW_FLAT                         32800
#define ID_VIEW_FOLDERS                      32801
#define ID_VIEW_TREE                         32888
#define ID_VIEW_NEXT_STYLE                   32886
#define ID_VIEW_DETAILS                      32802
#define ID_VIEW_ICONS                        32803
#define ID_VIEW_LIST                         32804
#define ID_VIEW_TILES                        32805

// Sort.
#define ID_SORT_NAME                         32858
#define ID_SORT_TYPE                         32859
#define ID_SORT_MODIFIED                     32860
#define ID_SORT_SIZE                         32861
#define ID_SORT_RATIO                        32862
#define ID_SORT_PACKED                       32863
#define ID_SORT_CRC                          32864
#define ID_SORT_ATTRIBUTES                   32865
#define ID_SORT_PATH                         32866

// Tools and help.
#define ID_TOOLS_SETTINGS                    32808
#define ID_HELP_WEB_SITE                     32809
#define ID_HELP_CHECK_UPDATE                 32810
#define ID_HELP_SUPPORT                      32811
#define ID_HELP_ABOUT                        57664

// Address bar buttons (tool tips only, no labels).
#define ID_ADDRESS_GO                        32816
#define ID_ADDRESS_UP                        32817
#define ID_ADDRESS_VIEW_STYLE                32819
#define ID_ADDRESS_NEW_FOLDER                32820

// Recent archives: one command range, the newest entry first.
#define ID_FILE_RECENT_FIRST                 57616
#define ID_FILE_RECENT_LAST                  57631

// Further command ids:


// --- Application: commands and start-up ------------------------------------------------------


// --- Dialogs of the operations ---------------------------------------------------------------

// Small dialogs: a new folder, what to delete, the comment, the sort order, a mask, the about box.
#define IDD_NEW_FOLDER                       215
#define IDC_NEW_FOLDER_LOCATION              1135  // the folder the new one goes into
#define IDC_NEW_FOLDER_NAME                  1136
#define IDD_DELETE                           216
#define IDC_DELETE_WHOLE_CONTENT             1140  // first radio of the group: choice 0
#define IDC_DELETE_SELECTED_ITEMS            1141  // choice 1
#define IDC_DELETE_CONFIRM                   1234  // a second confirming button: ends like OK
#define IDD_COMMENT                          213
#define IDC_COMMENT_TEXT                     1209
#define IDC_COMMENT_CLOSE                    1210  // ends like Cancel
#define IDD_SAVE_SORT                        336
#define IDC_SAVE_SORT_DONT_ASK               1313
#define IDD_SELECT_FILES                     226
#define IDC_SELECT_FILES_MASK                1199
#define IDD_ABOUT                            100
#define IDC_ABOUT_VERSION                    1238  // shown in bold
#define IDC_ABOUT_COPYRIGHT                  1240
#define IDC_ABOUT_ENGINE                     1241
// Add-files and archive-name dialogs.
// The add-files dialog is the system's Open dialog with this child template below its own
// controls; the option boxes map onto the stored option bits of the archiver settings.
#define IDD_ADD_FILES                        101
#define IDC_ADD_ENCRYPT                      1218  // check box: encrypt the added files (bit 0)
#define IDC_ADD_INCLUDE_HIDDEN               1219  // check box: hidden and system files too (bit 1)
#define IDC_ADD_FULL_PATHS                   1220  // check box: full paths without the drive (bit 3)
#define IDC_ADD_SUBFOLDERS                   1221  // check box: subfolders of a mask, kept in the names (bit 4)
#define IDC_ADD_ARCHIVE_ATTRIBUTE            1222  // check box: only files with the archive attribute (bit 2)
#define IDC_ADD_OPTION_BIT5                  1223  // check box: stored and restored only (bit 5)
#define IDC_ADD_COMPRESSION                  1224  // button: the compression dialog
#define IDC_ADD_BY_MASK                      1225  // button: add what the typed mask matches; captioned by the add mode
#define IDC_ADD_COMPRESSION_INFO             1228  // text: the compression settings
#define IDC_ADD_SPLIT                        1233  // check box: volumes of a fixed size
#define IDC_ADD_MODE                         1244  // drop-down list of the add modes
#define IDC_ADD_MODE_FRAME                   1264
#define IDC_ADD_OPTIONS_FRAME                1263
#define IDC_ADD_FOLD_HEIGHT                  1296  // hidden: its height is what folding the options removes
#define IDC_ADD_VOLUME_SIZE                  1297  // combo box: a preset, or a size typed in kilobytes
#define IDC_ADD_COMPRESSION_FRAME            1340
#define IDC_ADD_COMPRESSION_LABEL            1343
// The archive-name dialog before the system's newer file dialog: an empty child template.
#define IDD_ARCHIVE_NAME                     254


// Splitting and merging (IDD_SPLIT_MERGE) and the dropped files (IDD_ADD_DROPPED).
#define IDD_SPLIT_MERGE                      341
#define IDC_SPLIT_MODE                       1345  // radio: split into volumes (the group's first)
#define IDC_MERGE_MODE                       1346  // radio: merge the volume set
#define IDC_SPLIT_PATH                       1347  // the first volume, ending in .001
#define IDC_MERGE_PATH                       1226  // the merged archive
#define IDC_SPLIT_BROWSE                     1348
#define IDC_MERGE_BROWSE                     1351
#define IDC_SPLIT_PATH_LABEL                 1356
#define IDC_MERGE_PATH_LABEL                 1355
#define IDC_SPLIT_DELETE_SOURCE              1349
#define IDC_MERGE_DELETE_SOURCE              1352
#define IDC_SPLIT_OPEN_RESULT                1359  // checked and disabled while the source is deleted
#define IDC_MERGE_OPEN_RESULT                1360
#define IDC_SPLIT_SIZE_PLACEHOLDER           1297  // hidden: the size field takes its place
#define IDC_SPLIT_SIZE                       1361  // the size field, made at run time
#define IDC_SPLIT_SIZE_LABEL                 1362
#define IDD_ADD_DROPPED                      235
#define IDC_DROP_COUNT                       1253
#define IDC_DROP_TARGET                      1238  // the archive the items go into
#define IDC_DROP_BROWSE_NEW                  1239
#define IDC_DROP_BROWSE_EXISTING             1240
#define IDC_DROP_ENCRYPT                     1233  // option bit 0
#define IDC_DROP_INCLUDE_HIDDEN              1250  // bit 1
#define IDC_DROP_ARCHIVE_ATTRIBUTE           1251  // bit 2
#define IDC_DROP_FULL_PATHS                  1249  // bit 3
#define IDC_DROP_SUBFOLDERS                  1301  // bit 4, shown only: folders always keep their subfolders
#define IDC_DROP_OPTION_BIT5                 1252  // bit 5, stored and restored only
#define IDC_DROP_MODE                        1244  // drop-down list of the add modes
#define IDC_DROP_MODE_LABEL                  1283
#define IDC_DROP_SPLIT                       1300
#define IDC_DROP_VOLUME_SIZE                 1245  // a preset, or a size typed in kilobytes
#define IDC_DROP_VOLUME_LABEL                1343
#define IDC_DROP_COMPRESSION                 1248
#define IDC_DROP_COMPRESSION_INFO            1254
#define IDC_DROP_COMPRESSION_FRAME           1284
#define IDC_DROP_OPTIONS_FRAME               1288
#define IDC_DROP_TOGGLE_OPTIONS              1262  // folds the option area away and back
#define IDC_DROP_ADD                         1241  // the default button
#define IDC_DROP_FOLD_HEIGHT                 1286  // hidden: its height is what folding removes
#define IDS_SOURCE_NOT_DELETED               2141  // %1% file
#define IDS_MAIL_NOT_HANDED_OVER             2142  // %1% file

// An encryption that was stopped, and new volumes that could not replace an existing set.
#define IDS_NOTHING_ENCRYPTED                2150
#define IDS_VOLUMES_NOT_REPLACED             2151  // %1% first volume of the set

// Extract dialog: destination, scope and overwrite options of an extraction.
#define IDD_EXTRACT                          217
#define IDC_EXTRACT_DESTINATION              1155  // editable combo box: the destination; its list the recent folders
#define IDC_EXTRACT_TOOLBAR                  1292  // tool bar of the two buttons below
#define IDC_EXTRACT_GO                       1156  // button: go to the typed folder (tool tip ID_ADDRESS_GO)
#define IDC_EXTRACT_NEW_FOLDER               1157  // button: new folder in the tree (tool tip ID_ADDRESS_NEW_FOLDER)
#define IDC_EXTRACT_TREE_PLACE               1158  // area of the folder tree
#define IDC_EXTRACT_SCOPE_FRAME              1159  // frame around the scope
#define IDC_EXTRACT_SELECTED                 1160  // radio group of the scope: the selected items
#define IDC_EXTRACT_FOLDER_CONTENTS          1161  // the contents of the current folder
#define IDC_EXTRACT_ALL                      1162  // the whole archive
#define IDC_EXTRACT_BY_MASK                  1163  // the files matching IDC_EXTRACT_MASK
#define IDC_EXTRACT_MASK                     1164
#define IDC_EXTRACT_OPEN_FOLDER              1165  // open the destination after a successful extraction
#define IDC_EXTRACT_OVERWRITE                1166  // overwrite existing files without asking
#define IDC_EXTRACT_NEWER_ONLY               1167  // with IDC_EXTRACT_OVERWRITE: only items newer than the file
#define IDC_EXTRACT_FOLDER_NAMES             1208  // keep folder names (flat view only)
#define IDC_EXTRACT_PLACES_PLACE             1242  // area of the places bar
#define IDI_EXTRACT_GO                       249
#define IDI_EXTRACT_NEW_FOLDER               250


// --- Viewer ----------------------------------------------------------------------------------

// The internal viewer: a resizable window; its text pane and scroll bar are made at run time.
#define IDD_VIEWER                           305

// How a file of the archive is opened: the choice of the way, and the program list.
#define IDD_OPEN_WITH                        214
#define IDC_OPEN_WITH_VIEWER                 1113  // first of the radio group: the internal viewer
#define IDC_OPEN_WITH_ASSOCIATED             1114  // the program the system associates with the file
#define IDC_OPEN_WITH_PROGRAM                1115  // the program of IDC_OPEN_WITH_PROGRAMS
#define IDC_OPEN_WITH_PROGRAMS               1117  // editable combo box of programs
#define IDC_OPEN_WITH_BROWSE                 1118
#define IDS_PROGRAM_FILTERS                  1960  // name|pattern pairs of the program chooser

// The warning before files of types that can run code are opened.
#define IDD_SECURITY_WARNING                 262
#define IDC_SECURITY_MESSAGE                 1290
#define IDC_SECURITY_DONT_SHOW_AGAIN         1233
#define IDC_SECURITY_ICON                    1291
#define IDC_SECURITY_MORE_INFO               1289

#define IDS_VIEWER_CANNOT_OPEN               1961  // %1% file, %2% reason
#define IDS_OPEN_WITH_UNAVAILABLE            1962  // %1% file


// --- Properties windows of the archive and its items ------------------------------------------

// A tab control with one page of label and value rows, laid out at run time, and OK.
#define IDD_PROPERTIES                       238
#define IDC_PROPERTIES_TABS                  1239
#define IDD_PROPERTIES_VALUES                240   // the tab's page that holds the rows


// --- Command line ----------------------------------------------------------------------------

#define IDS_CMDLINE_DAMAGED_LIST             395   // a list of paths handed over that is not whole

// --- Settings dialog -------------------------------------------------------------------------

// The settings dialog with its four pages, and the file-type dialog offered at start-up.
#define IDD_SETTINGS                         205
#define IDD_SETTINGS_GENERAL                 206
#define IDD_SETTINGS_FOLDERS                 207
#define IDD_FILE_ASSOCIATIONS                242
#define IDD_SETTINGS_SHELL                   245
#define IDD_SETTINGS_VIEW                    335
#define IDC_SETTINGS_TABS                    1000
#define IDC_GENERAL_DESKTOP_SHORTCUT         1005  // shortcut on the common desktop
#define IDC_GENERAL_MENU_SHORTCUTS           1006  // folder of shortcuts in the common program menu
#define IDC_GENERAL_AUTO_UPDATE_CHECK        1007
#define IDC_GENERAL_AUDIO_ALERT              1008
#define IDC_GENERAL_RESET_ANSWERS            1249  // the don't-show-again answers back to their defaults
#define IDC_GENERAL_RESTORE_DEFAULTS         1342
#define IDC_FOLDERS_TEMPORARY                1010
#define IDC_FOLDERS_BROWSE                   1012
#define IDC_SHELL_FILE_TYPES                 1013  // list view with check boxes, one row per type
#define IDC_SHELL_EXTENSION                  1233
#define IDC_SHELL_ALL_FILE_TYPES             1326
#define IDC_ASSOC_FILE_TYPES                 1013
#define IDC_ASSOC_NEVER_SHOW                 1233
#define IDC_ASSOC_ALL_FILE_TYPES             1243
#define IDC_VIEW_TOOLBAR                     1320
#define IDC_VIEW_LIST_MODE                   1316
#define IDC_VIEW_SORT                        1312
#define IDC_VIEW_STATUS_BAR                  1304
#define IDC_VIEW_STYLE_FOLDERS               1324  // radio group: folder list, tree and list, flat list
#define IDC_VIEW_STYLE_TREE                  1321
#define IDC_VIEW_STYLE_FLAT                  1322
#define IDC_VIEW_ALTERNATE_ROWS              1305
#define IDC_VIEW_WATERMARK                   1306
#define IDC_VIEW_FULL_ROW                    1307
#define IDS_SHELL_EXTENSION_SWITCH_FAILED    460   // %1% the library, %2% what went wrong
#define IDS_SHORTCUTS_NOT_CHANGED            461   // %1% file or folder, %2% reason
#define IDS_LICENSE_SHORTCUT_NAME            462   // file name of the licence shortcut, with ".lnk"
#define IDS_UNINSTALL_SHORTCUT_NAME          463   // file name of the uninstall shortcut, with ".lnk"
#define IDS_ARCHIVE_FILE_TYPE                464   // name of the program's file type (its ProgID)
#define IDS_REGSVR_EXIT_CODE                 465   // %1% exit code of regsvr32
#define IDS_REGSVR_NOT_FINISHED              466
#define IDS_REGSVR_NOT_STARTED               467   // %1% reason
#define IDS_REGSVR_KEY_UNCHANGED             468
#define IDS_TYPES_NOT_ASSOCIATED             469   // %1% the file types, as "*.zip, *.rar"
#define IDS_TEMP_FOLDER_NOT_WRITABLE         471   // %1% folder, %2% reason
#define IDS_TEMP_FOLDER_NOT_TYPED            472
#define IDS_WRITE_SETTINGS_REFUSED           473   // %1% archive
#define IDS_WRITE_PASSWORD_MISSING           474   // %1% archive


// --- Shell extension -------------------------------------------------------------------------

// Resources of RavoShell.dll itself, in its own module: its registry scripts, type library and name.
#define IDR_SHELL_TYPELIB                    1     // TYPELIB: the library of the extension's class
#define IDS_SHELL_PROJECT_NAME               100   // "RavoShell"
#define IDR_SHELL_MODULE_SCRIPT              101   // REGISTRY: application id and the handler keys
#define IDR_SHELL_CLASS_SCRIPT               102   // REGISTRY: the class and its program ids

#endif // RAVO_LEXORN_RESOURCE_H
