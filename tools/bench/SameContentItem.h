// One control of the same-content window, as TepoSameContentGen writes them from the window
// description and the style book at build time (SameContentItems.cpp in the build folder): the
// window then builds itself from this table without reading or parsing anything, as the
// program's window builds itself from compiled code.
#pragma once

enum TSameContentKind : int {
  SAME_CONTENT_BOX = 0,      // an empty QWidget of the control's size
  SAME_CONTENT_TEXT = 1,     // a QLabel with the control's text
  SAME_CONTENT_PICTURE = 2,  // a picture fitted into its box
};

struct TSameContentItem {
  int kind;
  int parent;               // index of the parent in the table; -1: the window
  const char* name;         // object name of the control in the description
  int x, y, width, height;  // in the parent
  bool hidden;              // a page of the stacked area other than the first
  const char* text;         // UTF-8
  int alignment;
  bool wordWrap;
  const char* family;  // empty: the application's
  int pixelSize;       // 0: the application's
  int weight;          // 0: the application's
  unsigned ink;        // ARGB of the text; 0: none given
  const char* file;    // resource path of the picture's SVG
};

struct TSameContentTable {
  const char* title;
  const char* icon;
  int width, height;
  const TSameContentItem* items;
  int count;
};

// The table written at build time.
extern const TSameContentTable kSameContentTable;
