// Ids of the program's resources (Orvide.rc) and of the controls in its
// dialog templates, shared by the code (include "res/ResourceIds.h") and the
// resource compiler. Only #define lines: the resource compiler reads this
// file too.
#pragma once

// Icons: the program's icon and the picture of the about box.
#define IDI_ORVIDE 157
#define IDI_ABOUT 168

// The window's menu and its "Object Tree" item.
#define IDR_MAINMENU 101
#define IDM_OBJECTTREE 40028

// Desktop dialogs.
#define IDD_ABOUT 105
#define IDD_RENAME 163
#define IDD_FONTLIST 165
#define IDD_SETTEXT 166
#define IDD_ADDFILETYPE 167
#define IDD_SEARCH 168

// Scene editor dialogs.
#define IDD_ADDOBJECT 111
#define IDD_MOVEOBJECT 114
#define IDD_OBJECTTREE 156
#define IDD_EDITOBJECT 157

// Controls of the desktop dialogs. The edit of the Rename, Set text and
// Search dialogs and the name edit of Add Filetype share one id.
#define IDC_TEXTEDIT 1192
#define IDC_EXTENSIONEDIT 1193
#define IDC_FONTCOMBO 1197
#define IDC_FONTSET 1198
#define IDC_SEARCHBUTTON 1199
#define IDC_RENAMEBUTTON 1200
#define IDC_SETTEXTBUTTON 1201

// Object Tree dialog.
#define IDC_OBJECTTREE 1005
#define IDC_TREE_ADDOBJECT 1008
#define IDC_TREE_UPDATE 1009
#define IDC_TREE_UP 1022
#define IDC_TREE_DOWN 1023
#define IDC_TREE_TOBEGIN 1024
#define IDC_TREE_TOEND 1025
#define IDC_TREE_COPY 1026
#define IDC_TREE_REMOVE 1027
#define IDC_TREE_EDIT 1058

// Add Object dialog: the type and link combo boxes, the adding buttons and
// the shortcut buttons (only the first ones of rows 9 and 24 act).
#define IDC_ADD_TYPE 1015
#define IDC_ADD_LINK 1016
#define IDC_ADD_OBJECT 1063
#define IDC_ADD_DRAW 1075
#define IDC_ADD_SET 1076
#define IDC_ADD_CHILD 1077
#define IDC_ADD_TRANSFORMATION 1069
#define IDC_ADD_MATERIAL 1070
#define IDC_ADD_NODE 1071
#define IDC_ADD_SURFACE 1072
#define IDC_ADD_SKYDOME 1073
#define IDC_ADD_EFFECT 1074
#define IDC_ADD_BEGIN 1081
#define IDC_ADD_END 1082
#define IDC_ADD_CLEAR 1083
#define IDC_ADD_RENDERTOTEXTURE 1084
#define IDC_ADD_RENDERTOBACK 1085
#define IDC_ADD_POSTPROCESS 1086
#define IDC_ADD_EMITTER 1117
#define IDC_ADD_ANIMATION 1118
#define IDC_ADD_PRESENT 1120
#define IDC_ADD_RENDERFOR 1121
#define IDC_ADD_RENDERFOREND 1122

// Move Object dialog.
#define IDC_MOVE_DESCRIPTION 1031
#define IDC_MOVE_LINK 1028
#define IDC_MOVE_CANCEL 1006
#define IDC_MOVE_COPY 1029
#define IDC_MOVE_MOVE 1030
#define IDC_MOVE_TOSET 1148
#define IDC_MOVE_TODRAW 1149

// Edit Object dialog.
#define IDC_EDIT_VALUE 1050
#define IDC_EDIT_PROPERTIES 1051
#define IDC_EDIT_SET 1053
#define IDC_EDIT_IDENTITY 1054
#define IDC_EDIT_UPDATE 1055
#define IDC_EDIT_NAME 1057
