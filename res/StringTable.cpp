#include "res/ProgramResources.h"
#include "res/Resource.h"

// The system menu's entry of the about box; A is its access key.
const StringResource g_aboutMenuString = {IDS_ABOUTBOX, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."};
