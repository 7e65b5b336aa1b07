/*
 * Bytes go to a TSafeFileWriter when a real file name is given, and to standard output for an
 * empty name or one IsStdStream accepts. Write, Commit and Restart each branch on whether that
 * writer exists.
 */
#include "cli/StreamOutput.h"

#include "cli/CliSupport.h"

#include <cstdio>

namespace lumo::cli {

TStreamOutput::TStreamOutput(const QString& AFileName) {
    if (AFileName.isEmpty() || IsStdStream(AFileName))
        return;
    FFile = std::make_unique<TSafeFileWriter>(AFileName);
}

void TStreamOutput::Write(const QByteArray& ABytes) {
    if (ABytes.isEmpty())
        return;
    if (FFile)
        FFile->Write(ABytes);
    else if (std::fwrite(ABytes.constData(), 1, static_cast<size_t>(ABytes.size()), stdout) !=
             static_cast<size_t>(ABytes.size()))
        StdOutFailed();
}

void TStreamOutput::Commit() {
    if (FFile)
        FFile->Commit();
    else
        FlushStdOut();
}

// Bytes already sent to standard output cannot be taken back, so Restart does nothing there.
void TStreamOutput::Restart() {
    if (FFile)
        FFile->Restart();
}

} // namespace lumo::cli
