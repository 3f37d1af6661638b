#pragma once
// The class library's narrow strings: bytes in the locale's code set, of any
// length, embedded bytes kept exactly as given. No decoding happens here.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CString {
  public:
    CString() = default;
    CString(const char* psz) : m_text(psz ? psz : "") {}
    CString(std::string text) : m_text(std::move(text)) {}

    bool IsEmpty() const { return m_text.empty(); }
    // Replaces the text with the string of that id from the program's
    // resources, in the language of the program's texts; FALSE, leaving the
    // text as it was, when there is none.
    int LoadStringA(unsigned nID);
    operator const char*() const { return m_text.c_str(); }
    const std::string& Str() const { return m_text; }

    CString& operator+=(const CString& more) {
        m_text += more.m_text;
        return *this;
    }
    CString& operator+=(const char* more) {
        m_text += more;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }

  private:
    std::string m_text;
};

class CStringArray {
  public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    const CString& GetAt(int nIndex) const { return m_items[static_cast<std::size_t>(nIndex)]; }
    const CString& operator[](int nIndex) const { return GetAt(nIndex); }
    // Grows the array with empty strings as needed, as the class library does.
    void SetAtGrow(int nIndex, const CString& item) {
        if (static_cast<std::size_t>(nIndex) >= m_items.size())
            m_items.resize(static_cast<std::size_t>(nIndex) + 1);
        m_items[static_cast<std::size_t>(nIndex)] = item;
    }

  private:
    std::vector<CString> m_items;
};
