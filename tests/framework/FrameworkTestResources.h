#pragma once
#define IDD_TEST_DIALOG 100
#define IDD_MISSING_DIALOG 199
#define IDC_TEST_EDIT 1001
#define IDC_TEST_BUTTON 1002

// The test frame: menu, accelerators and title; its commands and their strings.
#define IDR_TEST_FRAME 400
#define IDR_TEST_IMAGES 401       // tool-bar resource and bitmap of menu images
#define IDR_TEST_SHORT_TOOLBAR 402   // a tool-bar resource whose count runs past its data
#define ID_TEST_NEW 500
#define ID_TEST_OPEN 501
#define ID_TEST_EXIT 502
#define ID_TEST_COPY 510
#define ID_TEST_PASTE 511
#define ID_TEST_TILES 520
#define ID_TEST_LIST 521
#define ID_TEST_RECENT 0xE110
