#pragma once
// Selects a multibyte code page for one test and restores the one before.

#include "platform/system/text/Mbcs.h"

#include <gtest/gtest.h>

class CCodePage {
  public:
    explicit CCodePage(int codepage) : m_previous(_getmbcp()) {
        EXPECT_EQ(_setmbcp(codepage), 0) << "code page " << codepage;
    }
    ~CCodePage() { _setmbcp(m_previous); }
    CCodePage(const CCodePage&) = delete;
    CCodePage& operator=(const CCodePage&) = delete;

  private:
    int m_previous;
};
