// A screenshot of KWin's whole output, with the pointer, through its
// ScreenShot2 D-Bus interface (which hands the pixels over a pipe), saved
// as a PNG file.
//   kwin_screenshot <width> <height> <file.png>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>
#include <QVariantMap>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <width> <height> <file.png>\n", argv[0]);
    return 2;
  }
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 1;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
      QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
  const QVariantMap options{{QStringLiteral("include-cursor"), true},
                            {QStringLiteral("native-resolution"), true}};
  call << 0 << 0 << static_cast<uint>(atoi(argv[1])) << static_cast<uint>(atoi(argv[2]))
       << options << QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[1]));
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
  // The message holds a copy of the pipe's writing end: the pixels end only
  // once every copy is closed.
  call = QDBusMessage();
  close(pipeEnds[1]);
  if (reply.type() != QDBusMessage::ReplyMessage) {
    std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(reply.errorMessage()));
    return 1;
  }
  const QVariantMap result = qdbus_cast<QVariantMap>(reply.arguments().value(0));
  QFile in;
  in.open(pipeEnds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  const QByteArray pixels = in.readAll();
  const int width = result.value(QStringLiteral("width")).toInt();
  const int height = result.value(QStringLiteral("height")).toInt();
  const int stride = result.value(QStringLiteral("stride")).toInt();
  const auto format = static_cast<QImage::Format>(result.value(QStringLiteral("format")).toInt());
  if (pixels.size() < qsizetype(stride) * height) {
    std::fprintf(stderr, "kwin_screenshot: %lld bytes for %d x %d\n",
                 static_cast<long long>(pixels.size()), width, height);
    return 1;
  }
  const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride,
                     format);
  if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[3]))) {
    std::fprintf(stderr, "kwin_screenshot: cannot save a %d x %d picture of format %d\n", width,
                 height, int(format));
    return 1;
  }
  return 0;
}
