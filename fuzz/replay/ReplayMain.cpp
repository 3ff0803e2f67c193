// Runs a fuzz target without libFuzzer, so that every target builds and runs with the
// tests: each input named (a file, or every file of a folder) as it is, cut short at
// several lengths, and with single bytes changed at places picked by a fixed sequence.
// The same inputs each run; a crash or a trap fails the test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()),
                           std::size_t(input.size()));
}

void RunWithVariants(const QByteArray& input) {
    Run(input);
    for (qsizetype length = input.size() / 2; length > 0; length /= 2) Run(input.left(length));
    std::uint32_t state = 0x2545F491u;  // a fixed start, so every run sees the same inputs
    for (int round = 0; round < 64 && !input.isEmpty(); ++round) {
        state = state * 1664525u + 1013904223u;
        QByteArray changed = input;
        changed[qsizetype(state % std::uint32_t(input.size()))] = char(state >> 24);
        Run(changed);
    }
}

QStringList InputFiles(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir()) return {path};
    QStringList files;
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files, QDir::Name))
        files << entry.filePath();
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    Run(QByteArray());
    for (int i = 1; i < argc; ++i) {
        for (const QString& file : InputFiles(QString::fromLocal8Bit(argv[i]))) {
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            RunWithVariants(input.readAll());
        }
    }
    return 0;
}
