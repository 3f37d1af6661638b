/*
 * Steps in front of Qt's own handling of X11 clipboard requests. OfferOnlyTheseFormats creates one
 * filter at the first non-empty list, installs it on the application and hands it each later list.
 * While the list is not empty, the filter answers "TARGETS" and refuses text forms itself;
 * requests for other targets go on to Qt, which still delivers the data.
 */
#include "platform/desktop/ClipboardTargets.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Waits for the server's answer. The 0 (only_if_exists) makes the server create a missing atom, so
// XCB_ATOM_NONE comes back only when the request fails. The reply is the caller's to free, and
// freeing null is harmless.
xcb_atom_t Atom(xcb_connection_t* pConnection, const QByteArray& name) {
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
        pConnection,
        xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (pReply != nullptr)
        atom = pReply->atom;
    std::free(pReply);
    return atom;
}

// The atoms of the constructor stay fixed; only m_offered changes, and an empty m_offered switches
// the filter off. The connection is borrowed, not closed here.
class CTargetsFilter final : public QAbstractNativeEventFilter {
  public:
    explicit CTargetsFilter(xcb_connection_t* pConnection) : m_pConnection(pConnection) {
        m_clipboard = Atom(pConnection, "CLIPBOARD");
        m_targets = Atom(pConnection, "TARGETS");
        // What Qt itself offers beside the formats, for clipboard managers.
        for (const char* pszName : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
            m_extras.push_back(Atom(pConnection, pszName));
        for (const char* pszName : {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING",
                                    "STRING", "TEXT", "COMPOUND_TEXT", "text/x-moz-url"})
            m_textForms.push_back(Atom(pConnection, pszName));
    }

    // Looks the atoms up now, a server round trip each, so that the event path only compares
    // numbers.
    void Offer(const QStringList& formats) {
        m_offered.clear();
        for (const QString& format : formats)
            m_offered.push_back(Atom(m_pConnection, format.toLatin1()));
    }

    // True keeps the event from Qt, false passes it on.
    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*) override {
        if (m_offered.empty() || eventType != "xcb_generic_event_t")
            return false;
        const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
        // The top bit marks an event that a client sent, so it is masked off before the
        // comparison.
        if ((pEvent->response_type & 0x7F) != XCB_SELECTION_REQUEST)
            return false;
        const auto* pRequest = reinterpret_cast<const xcb_selection_request_event_t*>(pEvent);
        if (pRequest->selection != m_clipboard)
            return false;
        if (pRequest->target == m_targets) {
            // A copy, so that the extras never pile up in m_offered.
            std::vector<xcb_atom_t> targets = m_offered;
            targets.insert(targets.end(), m_extras.begin(), m_extras.end());
            // An old client may name no property: the target's name stands for it.
            const xcb_atom_t property =
                pRequest->property != XCB_ATOM_NONE ? pRequest->property : pRequest->target;
            // The property must be written before Notify, because the requester reads it once
            // notified. The length counts 32-bit items, not bytes.
            xcb_change_property(m_pConnection, XCB_PROP_MODE_REPLACE, pRequest->requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<uint32_t>(targets.size()),
                                targets.data());
            Notify(*pRequest, property);
            return true;
        }
        for (xcb_atom_t textForm : m_textForms) {
            if (pRequest->target == textForm) {
                Notify(*pRequest, XCB_ATOM_NONE);
                return true;
            }
        }
        return false;
    }

  private:
    // Tells the requester that its property holds the answer, or (XCB_ATOM_NONE)
    // that the target is refused.
    void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
        // Time, selection and target repeat the request's, so that the requester can match the
        // answer to it.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        // The server reads 32 bytes of every event sent.
        std::array<char, 32> event{};
        std::memcpy(event.data(), &notify, sizeof notify);
        xcb_send_event(m_pConnection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event.data());
        // Requests wait in xcb's buffer until flushed.
        xcb_flush(m_pConnection);
    }

    xcb_connection_t* m_pConnection;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_targets;
    std::vector<xcb_atom_t> m_extras;
    std::vector<xcb_atom_t> m_textForms;
    std::vector<xcb_atom_t> m_offered;
};

} // namespace

void OfferOnlyTheseFormats(const QStringList& formats) {
    static std::unique_ptr<CTargetsFilter> pFilter;
    if (!pFilter) {
        if (formats.isEmpty())
            return;
        auto* pX11 = qGuiApp != nullptr
                         ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                         : nullptr;
        // The filter stays null here, so a later call tries again.
        if (pX11 == nullptr || pX11->connection() == nullptr)
            return;
        pFilter = std::make_unique<CTargetsFilter>(pX11->connection());
        // Qt does not take the filter over; the static pointer keeps it alive.
        QCoreApplication::instance()->installNativeEventFilter(pFilter.get());
    }
    pFilter->Offer(formats);
}
