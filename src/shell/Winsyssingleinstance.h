#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace tavlo {

// Keeps one running instance per user and program folder. The first instance holds a
// lock file and listens on a local socket; a later start finds the lock, asks the running
// instance to show its window and ends. Two installs in different folders do not meet.
class TWinSysSingleInstance : public QObject {
    Q_OBJECT

  public:
    // Both the lock file and the socket live in runtimeFolder, named after the user and
    // the program folder.
    explicit TWinSysSingleInstance(const QString& programFolder,
                                   const QString& runtimeFolder = DefaultRuntimeFolder(),
                                   QObject* parent = nullptr);
    ~TWinSysSingleInstance() override;

    // True when this process is the one instance: it now holds the lock and listens for
    // later starts. False when another instance runs; it has been asked to show itself
    // (as far as it answers), and the caller should end at once with exit code 0.
    bool Claim();

    QString LockFilePath() const { return lockFilePath_; }
    // The name the running instance listens on: a socket path where the platform takes
    // one, a pipe name elsewhere.
    QString ServerName() const { return serverName_; }

    // The per-user folder for runtime files, falling back to the temporary folder.
    static QString DefaultRuntimeFolder();

  signals:
    // A later start asked the running instance to show its window.
    void ShowRequested();

  private:
    struct Names {
        QString lockFile;
        QString server;
    };
    static Names NamesFor(const QString& programFolder, const QString& runtimeFolder);
    TWinSysSingleInstance(const Names& names, QObject* parent);

    void Listen();
    void AcceptConnections();
    void ReadMessage(QLocalSocket* socket);
    static void AskRunningInstanceToShow(const QString& serverName);

    QString lockFilePath_;
    QString serverName_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace tavlo
