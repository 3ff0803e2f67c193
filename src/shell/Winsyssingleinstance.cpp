#include "shell/Winsyssingleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include "shell/Product.h"

namespace tavlo {

namespace {

const QByteArray kShowMessage = QByteArrayLiteral("show\n");
// Anything longer than the one message we know is not ours.
constexpr qint64 kLongestMessage = 64;
constexpr int kWaitMs = 1000;
// The running instance takes the lock a moment before it listens.
constexpr int kConnectAttempts = 5;
constexpr int kRetryDelayMs = 100;

// Distinguishes users and installs, so that nobody else's instance and no other copy of
// the program answers for this one.
QString InstanceKey(const QString& programFolder) {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    const QFileInfo folder(programFolder);
    const QString canonical = folder.canonicalFilePath();
    const QString identity = user + u'\n' + QDir::homePath() + u'\n' +
                             (canonical.isEmpty() ? folder.absoluteFilePath() : canonical);
    return QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace

TWinSysSingleInstance::Names TWinSysSingleInstance::NamesFor(const QString& programFolder,
                                                             const QString& runtimeFolder) {
    const QString key = InstanceKey(programFolder);
    const QDir folder(runtimeFolder);
    const QString pipeName = kProductName + QStringLiteral("Onlyone-") + key;
#ifdef Q_OS_WIN
    const QString serverName = pipeName;
#else
    // A full path keeps the socket in the per-user folder instead of the shared one.
    const QString serverName = folder.filePath(pipeName);
#endif
    return {folder.filePath(kProductName + QStringLiteral("OneInstanceAllowed-") + key +
                            QStringLiteral(".lock")),
            serverName};
}

TWinSysSingleInstance::TWinSysSingleInstance(const QString& programFolder,
                                             const QString& runtimeFolder, QObject* parent)
    : TWinSysSingleInstance(NamesFor(programFolder, runtimeFolder), parent) {}

TWinSysSingleInstance::TWinSysSingleInstance(const Names& names, QObject* parent)
    : QObject(parent),
      lockFilePath_(names.lockFile),
      serverName_(names.server),
      lock_(names.lockFile) {
    // The lock lasts as long as the instance runs; only a dead owner makes it stale.
    lock_.setStaleLockTime(0);
}

TWinSysSingleInstance::~TWinSysSingleInstance() = default;

QString TWinSysSingleInstance::DefaultRuntimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                             : runtime;
}

bool TWinSysSingleInstance::Claim() {
    QDir().mkpath(QFileInfo(lockFilePath_).absolutePath());
    if (lock_.tryLock(0)) {
        Listen();
        return true;
    }
    // A folder that refuses the lock guards nothing: better to run unguarded than not at all.
    if (lock_.error() != QLockFile::LockFailedError) return true;
    AskRunningInstanceToShow(serverName_);
    return false;
}

void TWinSysSingleInstance::Listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left under this name belongs to an instance that died.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        // Later starts still end at once; they just cannot bring this window forward.
        server_.reset();
        return;
    }
    connect(server_.get(), &QLocalServer::newConnection, this,
            &TWinSysSingleInstance::AcceptConnections);
}

void TWinSysSingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ReadMessage(socket);
    }
}

void TWinSysSingleInstance::ReadMessage(QLocalSocket* socket) {
    if (socket->canReadLine()) {
        const bool show = socket->readLine(kLongestMessage) == kShowMessage;
        socket->disconnectFromServer();
        socket->deleteLater();
        if (show) emit ShowRequested();
    } else if (socket->bytesAvailable() > kLongestMessage) {
        socket->abort();
        socket->deleteLater();
    }
}

void TWinSysSingleInstance::AskRunningInstanceToShow(const QString& serverName) {
    QLocalSocket socket;
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        socket.connectToServer(serverName, QIODevice::WriteOnly);
        if (socket.waitForConnected(kWaitMs)) {
            socket.write(kShowMessage);
            socket.waitForBytesWritten(kWaitMs);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(kRetryDelayMs);
    }
}

}  // namespace tavlo
