#pragma once
// Test data for the large-table benchmarks, built from the public car table
// (tests/data/public/car.data): the car model (six basic attributes under one aggregate whose
// 1,728 rules are the table's classes) and option tables of any number of random options over
// its basic attributes, in the forms lumo-cli evaluate reads.

#include <QByteArray>
#include <QString>
#include <memory>

namespace lumo {

class TLumoModel;

namespace bench {

/// The car model: "car" (unacc, acc, good, vgood) over buying, maint, doors, persons, lug_boot
/// and safety, every rule entered with the class car.data gives it. Raises when ACarData cannot
/// be read or is not the public car table.
std::unique_ptr<TLumoModel> CarModel(const QString& ACarData);

/// The layouts of an option table.
enum TCarTableForm {
    ctfRows, ///< tab-separated, one option per line (transposed)
    ctfCsv,  ///< comma-separated, one option per line, cells in double quotes, CR LF
    ctfCols, ///< tab-separated, one option per column (one line per attribute)
};

/// AOptions options named "o1", "o2", ... with random single values (value names) of the six
/// basic attributes, drawn from a fixed seed: the same table every time. Attribute names carry
/// the level prefix ". " as the option export writes them.
QByteArray CarOptionTable(int AOptions, TCarTableForm AForm);

} // namespace bench
} // namespace lumo
