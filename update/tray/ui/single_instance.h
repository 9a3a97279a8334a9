// One tray client per user: the first start listens on a local socket private to the user; a later
// start hands its whole command line to the first and ends. The socket lies in the user's own runtime
// folder ($XDG_RUNTIME_DIR when it is the user's and closed to everyone else; otherwise a folder
// "fenwa-update" made 0700 in the user's cache folder), never in the shared /tmp, so no other user
// can take the name first and keep the tray client from starting. Qt creates the socket so that
// only the user may connect, and a later start hands nothing over before SO_PEERCRED shows that the
// listener runs as the user.
// Threads: the interface thread only.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QString>

class QLocalServer;

namespace update {

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  // aName: the socket's name (DefaultName() for the tray client); aListenerUid: the user a listener
  // must run as to be handed a command line (this process's user).
  explicit TSingleInstance(QString aName, QObject* aParent = nullptr);
  TSingleInstance(QString aName, uid_t aListenerUid, QObject* aParent = nullptr);
  ~TSingleInstance() override;

  // The socket's full path in the user's private folder; empty when there is none (then neither
  // Forward nor Listen succeeds).
  static QString DefaultName();
  // True when an earlier instance of the user took aCommandLine (this start should end then).
  bool Forward(const QString& aCommandLine, int aTimeoutMs = 3000) const;
  // Becomes the first instance; false when the socket cannot be served.
  bool Listen();
  // The socket file while listening.
  QString ServerPath() const;

  // A command line longer than this is not taken.
  static constexpr qint64 MaxCommandLineBytes = 64 * 1024;

 signals:
  void CommandLineReceived(const QString& aCommandLine);

 private:
  void TakeConnection();
  QString fName;
  uid_t fListenerUid;
  QLocalServer* fServer = nullptr;
};

}  // namespace update
