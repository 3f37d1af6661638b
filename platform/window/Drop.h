#pragma once
// Files dropped on a window that accepts them (CWnd::DragAcceptFiles). Its
// WM_DROPFILES handler receives the drop as an HDROP, valid until it returns.

#include "platform/system/base/WinTypes.h"

#include <string>

struct HDROP__;
using HDROP = HDROP__*;

// The iFile that asks for the number of dropped items.
constexpr UINT DRAGQUERY_COUNT = 0xFFFFFFFF;

// iFile DRAGQUERY_COUNT: the number of dropped items. Otherwise the full path of
// item iFile (narrow bytes, exactly as the file system names it) goes into
// *pstrFile, when given, and its length in bytes is returned; 0 for an index
// past the end. The path goes into a std::string whole, where the first
// platform fills a buffer of a given size.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, std::string* pstrFile);
