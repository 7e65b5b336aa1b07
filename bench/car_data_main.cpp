// bench_car_data OUTDIR [OPTIONS]: writes the car model and option tables of OPTIONS random
// options (default 1,000,000) into OUTDIR for the comparison scripts: car.lmo, opts.tab (options
// in rows), opts.csv (the same, comma-separated) and opts-cols.tab (options in columns).
#include "bench/CarBenchData.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace lumo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTDIR [OPTIONS]\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    const int options = argc == 3 ? QByteArray(argv[2]).toInt(&ok) : 1000000;
    if (!ok || options < 0) {
        std::fprintf(stderr, "OPTIONS must be a number of options\n");
        return 2;
    }
    try {
        const auto model = bench::CarModel(QStringLiteral(LUMO_PUBLIC_DATA_DIR "/car.data"));
        SaveToFile(*model, dir.filePath(QStringLiteral("car.lmo")), xfUtf8);
        WriteFileAtomic(dir.filePath(QStringLiteral("opts.tab")),
                        bench::CarOptionTable(options, bench::ctfRows));
        WriteFileAtomic(dir.filePath(QStringLiteral("opts.csv")),
                        bench::CarOptionTable(options, bench::ctfCsv));
        WriteFileAtomic(dir.filePath(QStringLiteral("opts-cols.tab")),
                        bench::CarOptionTable(options, bench::ctfCols));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
