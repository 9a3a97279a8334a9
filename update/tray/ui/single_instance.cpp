#include "update/tray/ui/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace update {

namespace {

// A folder of this user's that nobody else may enter or write.
bool IsPrivateFolder(const QByteArray& aFolder) {
  struct stat info {};
  return aFolder.startsWith('/') && ::lstat(aFolder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

QByteArray PrivateFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (IsPrivateFolder(runtime)) return runtime;
  // A session without a runtime folder: one of the user's own below the cache folder.
  QByteArray cache = qgetenv("XDG_CACHE_HOME");
  if (!cache.startsWith('/')) cache = qgetenv("HOME") + "/.cache";
  if (!cache.startsWith('/')) return {};
  const QByteArray folder = cache + "/fenwa-update";
  ::mkdir(cache.constData(), 0700);
  ::mkdir(folder.constData(), 0700);
  return IsPrivateFolder(folder) ? folder : QByteArray();
}

}  // namespace

TSingleInstance::TSingleInstance(QString aName, QObject* aParent)
    : TSingleInstance(std::move(aName), ::getuid(), aParent) {}

TSingleInstance::TSingleInstance(QString aName, uid_t aListenerUid, QObject* aParent)
    : QObject(aParent), fName(std::move(aName)), fListenerUid(aListenerUid) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::DefaultName() {
  const QByteArray folder = PrivateFolder();
  return folder.isEmpty() ? QString() : QString::fromLocal8Bit(folder + "/FenwaUpdateTray.sock");
}

bool TSingleInstance::Forward(const QString& aCommandLine, int aTimeoutMs) const {
  if (fName.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(fName);
  if (!socket.waitForConnected(aTimeoutMs)) return false;
  // The command line goes to no one but the user's own first instance.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.uid != fListenerUid) {
    socket.abort();
    return false;
  }
  const QByteArray bytes = aCommandLine.toUtf8();
  socket.write(bytes);
  socket.flush();
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(aTimeoutMs);
  return true;
}

bool TSingleInstance::Listen() {
  if (fName.isEmpty()) return false;
  fServer = new QLocalServer(this);
  fServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(fServer, &QLocalServer::newConnection, this, [this] { TakeConnection(); });
  if (fServer->listen(fName)) return true;
  // A socket left behind by a crashed instance answers nobody (Forward failed before): take it over.
  QLocalServer::removeServer(fName);
  return fServer->listen(fName);
}

QString TSingleInstance::ServerPath() const {
  return fServer ? fServer->fullServerName() : QString();
}

void TSingleInstance::TakeConnection() {
  while (QLocalSocket* socket = fServer->nextPendingConnection()) {
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->size() > MaxCommandLineBytes) socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      socket->deleteLater();
      // A start that connected and went without a word (it found a stranger's socket) says nothing.
      if (buffer->size() > MaxCommandLineBytes || buffer->isEmpty()) return;
      // The text ends at its first NUL, as a command line does.
      const qsizetype end = buffer->indexOf('\0');
      emit CommandLineReceived(QString::fromUtf8(end < 0 ? *buffer : buffer->left(end)));
    });
  }
}

}  // namespace update
