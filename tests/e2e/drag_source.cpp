// A window that drags the folder given on its command line, as a file
// manager does: a press of the mouse on it starts the drag of the folder's
// URL (text/uri-list), offered as a copy or a move.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace {

class CDragSource final : public QWidget {
  public:
    explicit CDragSource(QString folder) : m_folder(std::move(folder)) {}

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* pData = new QMimeData;
        pData->setUrls({QUrl::fromLocalFile(m_folder)});
        auto* pDrag = new QDrag(this);
        pDrag->setMimeData(pData);
        pDrag->exec(Qt::CopyAction | Qt::MoveAction);
    }

  private:
    QString m_folder;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velbrina.test.DragSource"));
    if (argc != 2)
        return 2;
    CDragSource source(QString::fromLocal8Bit(argv[1]));
    source.setWindowTitle(QStringLiteral("drag source"));
    source.resize(160, 120);
    source.show();
    return app.exec();
}
