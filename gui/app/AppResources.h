// Ids of the resources built into Orvelantrix.exe; the resource script reads them too.
#pragma once

// Bitmaps 103 and 104, the template thumbnails, come from the project model's pictures.
#define IDI_ORVELANTRIX 102

// The menu step's popup of DVD menu kinds ("DVD menu").
#define IDR_DVD_MENU 105
#define ID_DVD_MENU_TITLE 40007
#define ID_DVD_MENU_ROOT 40008
#define ID_DVD_MENU_SUBTITLES 40009
#define ID_DVD_MENU_AUDIO 40010
#define ID_DVD_MENU_ANGLE 40011
#define ID_DVD_MENU_CHAPTERS 40012

// The navigator's popup.
#define IDR_NAVIGATOR_MENU 106
#define ID_ABOUT 40015
#define ID_OPEN_LOG_FOLDER 40017
#define ID_OPEN_LOG_FILE 40019
