// The preview of the drawn file in the real window: off, the window is its
// template; on, the window grows by the preview below the status line, which
// follows what the drawn-file field shows; the options dialog turns it on and
// off at once.
#include "DrawWindow.h"
#include "platform/window/Dialog.h"
#include "support/Eventually.h"
#include "support/SystemCallFaults.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStackedLayout>
#include <cerrno>
#include <optional>

namespace {

class PreviewTest : public DrawWindowTest {
  protected:
    void SetUp() override {
        DrawWindowTest::SetUp();
        // No desktop's thumbnails: the pictures are decoded.
        ASSERT_EQ(setenv("XDG_CACHE_HOME", m_cache.Root().c_str(), 1), 0);
        Setting("ObjectPath", m_tree.Root());
        Setting("WildCard", "*.png");
    }
    void TearDown() override {
        unsetenv("XDG_CACHE_HOME");
        DrawWindowTest::TearDown();
    }

    // Larger than the preview, on a screen scaled up too.
    void Picture(const std::string& strName, QColor colour) const {
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(m_tree.Path(strName)), "PNG"));
    }

    static QFrame* PreviewOf(const CWnd& dlg) {
        return WindowOf(dlg)->findChild<QFrame*>(QStringLiteral("FilePreview"));
    }
    // The colour in the middle of the picture shown, or none.
    static QColor Shown(const CWnd& dlg) {
        QFrame* pPreview = PreviewOf(dlg);
        if (pPreview == nullptr)
            return QColor();
        auto* pPages = static_cast<QStackedLayout*>(pPreview->layout());
        auto* pPicture = qobject_cast<QLabel*>(pPages->currentWidget());
        if (pPicture == nullptr || pPicture->pixmap().isNull())
            return QColor();
        const QImage image = pPicture->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // A rectangle of the main window in its dialog units, in pixels.
    static QRect Mapped(const CDialog& dlg, int x, int y, int cx, int cy) {
        RECT rect = {x, y, x + cx, y + cy};
        dlg.MapDialogRect(&rect);
        return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }

    // Ticks the preview's check box in the options dialog, and OK.
    static void TogglePreviewOption(CDrawDlgProbe& dlg) {
        QObject guard;
        bool bOpened = false;
        AnswerModal(&guard, [&](QDialog* pOptions) {
            bOpened = pOptions != nullptr;
            if (pOptions == nullptr)
                return;
            QWidget* pCheck = nullptr;
            for (auto* pBox : pOptions->findChildren<QCheckBox*>()) {
                if (pBox->text() == QString::fromUtf8("引いたファイルのプレビューを表示する"))
                    pCheck = pBox;
            }
            ASSERT_NE(pCheck, nullptr);
            QTest::mouseClick(pCheck, Qt::LeftButton, {}, QPoint(4, pCheck->height() / 2));
            QTest::keyClick(pOptions, Qt::Key_Return);
        });
        dlg.SendMessageA(WM_SYSCOMMAND, IDM_OPTIONS, 0);
        EXPECT_TRUE(bOpened);
    }

    CTempTree m_cache;
};

TEST_F(PreviewTest, off_the_window_is_its_template_and_on_it_grows_by_the_preview) {
    for (const char* pszShow : {"", "0", "1"}) {
        SCOPED_TRACE(pszShow);
        Option("ShowPreview", pszShow);
        CDrawDlgProbe dlg;
        Run(dlg, [&] {
            QWidget* pMain = WindowOf(dlg);
            const bool bOn = std::string(pszShow) == "1";
            // The status line ends at 170 units, the template 7 units below.
            EXPECT_EQ(pMain->height(), Mapped(dlg, 0, 0, 0, bOn ? 291 : 177).height());
            ASSERT_EQ(PreviewOf(dlg) != nullptr, bOn);
            if (bOn) {
                EXPECT_EQ(PreviewOf(dlg)->geometry(), Mapped(dlg, 7, 174, 261, 110));
                EXPECT_TRUE(PreviewOf(dlg)->isVisible());
            }
        });
    }
}

TEST_F(PreviewTest, the_preview_shows_each_draw_and_nothing_while_a_search_runs) {
    Option("ShowPreview", "1");
    Picture("red.png", Qt::red);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        EXPECT_EQ(Shown(dlg), QColor()) << "nothing is drawn yet";
        Draw(dlg);
        EXPECT_EVENTUALLY_EQ(Shown(dlg), QColor(Qt::red));
        // The picture, fitted to the area's inside, in the screen's own
        // pixels where the screen is scaled up (QT_SCALE_FACTOR).
        QFrame* pPreview = PreviewOf(dlg);
        auto* pPicture =
            static_cast<QLabel*>(static_cast<QStackedLayout*>(pPreview->layout())->currentWidget());
        const QSize area = pPreview->contentsRect().size();
        const QPixmap pixmap = pPicture->pixmap();
        EXPECT_EQ(pixmap.devicePixelRatio(), pPreview->devicePixelRatioF());
        const QSize picture = pixmap.deviceIndependentSize().toSize();
        EXPECT_TRUE(picture.width() == area.width() || picture.height() == area.height())
            << picture.width() << "x" << picture.height() << " in " << area.width() << "x"
            << area.height();
        const qreal dRatio = pixmap.devicePixelRatio();
        EXPECT_NEAR(pixmap.width(), picture.width() * dRatio, dRatio);
        EXPECT_NEAR(pixmap.height(), picture.height() * dRatio, dRatio);
        // 3 by 2 keeps its shape.
        EXPECT_LE(std::abs(picture.width() * 2 - picture.height() * 3), 3);

        // A new search shows nothing until its draw; the file, removed and
        // replaced by another picture, is drawn anew.
        std::remove(m_tree.Path("red.png").c_str());
        Picture("blue.png", Qt::blue);
        Click(dlg, IDC_DRAW);
        EXPECT_EQ(Shown(dlg), QColor());
        ASSERT_TRUE(WaitForIdle(dlg));
        EXPECT_EVENTUALLY_EQ(Shown(dlg), QColor(Qt::blue));
    });
}

TEST_F(PreviewTest, the_option_turns_the_preview_on_and_off_at_once) {
    Picture("green.png", Qt::green);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        QWidget* pMain = WindowOf(dlg);
        const int nTemplateHeight = pMain->height();
        Draw(dlg);
        TogglePreviewOption(dlg);
        ASSERT_NE(PreviewOf(dlg), nullptr);
        EXPECT_EQ(pMain->height(), Mapped(dlg, 0, 0, 0, 291).height());
        // The file that the drawn-file field shows already.
        EXPECT_EVENTUALLY_EQ(Shown(dlg), QColor(Qt::green));
        TogglePreviewOption(dlg);
        EXPECT_EQ(PreviewOf(dlg), nullptr);
        EXPECT_EQ(pMain->height(), nTemplateHeight);
    });
    EXPECT_EQ(GetPrivateProfileStringA("Options", "ShowPreview", "", m_strProfile.c_str()), "0");
}

TEST_F(PreviewTest, after_a_no_repeat_draw_the_preview_moves_below_the_taller_status_line) {
    Option("ShowPreview", "1");
    Option("NoRepeat", "1");
    Picture("red.png", Qt::red);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        Draw(dlg);
        // Three lines of status from 158 units on, 26 high.
        EXPECT_EQ(ControlOf(dlg, IDC_STATUS)->geometry(), Mapped(dlg, 7, 158, 261, 26));
        EXPECT_EQ(PreviewOf(dlg)->geometry(), Mapped(dlg, 7, 188, 261, 110));
        EXPECT_EQ(WindowOf(dlg)->height(), Mapped(dlg, 0, 0, 0, 305).height());
        EXPECT_EVENTUALLY_EQ(Shown(dlg), QColor(Qt::red));
    });
}

// A step back or forward through the window's draws shows that draw's file
// in the preview, as the drawn-file field does.
TEST_F(PreviewTest, a_step_through_the_draws_shows_the_draw_stepped_to) {
    Option("ShowPreview", "1");
    m_tree.Folder("red");
    m_tree.Folder("blue");
    Picture("red/a.png", Qt::red);
    Picture("blue/b.png", Qt::blue);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        for (const char* pszFolder : {"red", "blue"}) {
            SetText(dlg, IDC_FOLDER, m_tree.Path(pszFolder));
            Draw(dlg);
        }
        EXPECT_EVENTUALLY_EQ(Shown(dlg), QColor(Qt::blue));
        for (const auto& [key, colour] :
             {std::pair{Qt::Key_Left, QColor(Qt::red)}, {Qt::Key_Right, QColor(Qt::blue)}}) {
            QTest::keyClick(ControlOf(dlg, IDC_FOLDER), key, Qt::AltModifier);
            EXPECT_EVENTUALLY_EQ(Shown(dlg), colour);
        }
    });
}

// A system that refuses the preview's thread as the window opens: the window
// opens without the preview, as with the option off, and draws as ever.
TEST_F(PreviewTest, without_a_thread_for_it_the_window_opens_without_the_preview) {
    Option("ShowPreview", "1");
    Picture("red.png", Qt::red);
    std::optional<CCallFailure> noThreads(std::in_place, "pthread_create", EAGAIN);
    CDrawDlgProbe dlg;
    Run(dlg, [&] {
        noThreads.reset();
        EXPECT_EQ(PreviewOf(dlg), nullptr);
        EXPECT_EQ(WindowOf(dlg)->height(), Mapped(dlg, 0, 0, 0, 177).height());
        Draw(dlg);
        EXPECT_EQ(Text(dlg, IDC_RESULT), m_tree.Path("red.png"));
    });
}

} // namespace
