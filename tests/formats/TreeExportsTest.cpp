// The graph, script-object and outline exports, checked line by line on small models and read
// back by independent readers: Node.js runs the script, NetworkX parses the graph.

#include "formats/TreeExports.h"
#include "FormatsTestModel.h"
#include "base/Encoding.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace lumo;
using namespace lumo::test;

namespace {

// Runs a program and returns its standard output; fails the test when it does not succeed.
QByteArray RunProgram(const QString& AProgram, const QStringList& AArgs) {
    // waitForFinished returns false when the program cannot start or runs past 60 seconds. That
    // case, like a nonzero exit code, records a failure with the program's standard error and
    // returns an empty result, which the callers' JSON parsing turns into an empty object so their
    // later checks fail instead of crashing.
    QProcess process;
    process.start(AProgram, AArgs);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << AProgram.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// Cost, cost, a linked leaf X before its aggregate target X, a quote in a name.
std::unique_ptr<TLumoModel> NamesModel() {
    // P gets the leaf X and then Cost, so the linked leaf X comes before the top-level aggregate X
    // that is its target.
    auto model = std::make_unique<TLumoModel>();
    TLumoAttribute* p = AddAttribute(model->Root(), QStringLiteral("P"),
                                     {QStringLiteral("a"), QStringLiteral("b")});
    AddAttribute(p, QStringLiteral("X"), {QStringLiteral("a"), QStringLiteral("b")});
    AddAttribute(p, QStringLiteral("Cost"), {QStringLiteral("a"), QStringLiteral("b")});
    TLumoAttribute* x = AddAttribute(model->Root(), QStringLiteral("X"),
                                     {QStringLiteral("a"), QStringLiteral("b")});
    AddAttribute(x, QStringLiteral("cost"), {QStringLiteral("a"), QStringLiteral("b")});
    AddAttribute(x, QStringLiteral("Say \"hi\""), {QStringLiteral("a"), QStringLiteral("b")});
    // Linking is switched on and Modify is called before returning. The graph test asserts that
    // P's leaf X then has a link and expects P's edge to lead to the aggregate X.
    model->Settings().SetLinking(true);
    model->Modify();
    return model;
}

} // namespace

TEST(TreeExports, EmptyModel) {
    TLumoModel model;
    // An empty model still yields the opening and closing graph lines, a script object whose last
    // three lines are an empty attributes array closing the model, and no outline lines at all.
    EXPECT_EQ(GmlLines(model), (QStringList{"graph [", "]"}));
    const QStringList js = JsLines(model);
    EXPECT_EQ(js.first(), u"LUMO.model = {");
    EXPECT_EQ(js.mid(js.size() - 3), (QStringList{"attributes: [", "]", "}"}));
    EXPECT_TRUE(TreeTabLines(model).isEmpty());
}

TEST(TreeExports, GraphNamesAreUniqueAndLinkedLeavesPointToTheirTarget) {
    auto model = NamesModel();
    // Inputs(0)->Inputs(0) is P's first child, the leaf X; asserting its link first makes a wrong
    // edge below point at linking rather than at naming.
    ASSERT_NE(model->Root()->Inputs(0)->Inputs(0)->Link(), nullptr);
    const QStringList gml = GmlLines(*model);
    // The linked leaf X has no node of its own and P's first edge goes to X_1. Ids are unique
    // regardless of case: "cost" becomes cost_1 beside Cost. The aggregate X gets X_1 because the
    // leaf X comes first. Quotes are written as &quot; in both id and label, and edges follow
    // child order, so P->X_1 precedes P->Cost.
    const QStringList expected{"graph [",
                               "node [",
                               " id \"P\"",
                               " label \"P\"",
                               "]",
                               "node [",
                               " id \"Cost\"",
                               " label \"Cost\"",
                               "]",
                               "node [",
                               " id \"X_1\"",
                               " label \"X\"",
                               "]",
                               "node [",
                               " id \"cost_1\"",
                               " label \"cost\"",
                               "]",
                               "node [",
                               " id \"Say &quot;hi&quot;\"",
                               " label \"Say &quot;hi&quot;\"",
                               "]",
                               "edge [",
                               " source \"P\"",
                               " target \"X_1\"",
                               "]",
                               "edge [",
                               " source \"P\"",
                               " target \"Cost\"",
                               "]",
                               "edge [",
                               " source \"X_1\"",
                               " target \"cost_1\"",
                               "]",
                               "edge [",
                               " source \"X_1\"",
                               " target \"Say &quot;hi&quot;\"",
                               "]",
                               "]"};
    EXPECT_EQ(gml, expected);
}

TEST(TreeExports, NetworkXReadsTheGraph) {
    auto model = NamesModel();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tree.gml"));
    // The graph is written to a file in a temporary folder and parsed by networkx, which must be
    // importable by /usr/bin/python3, or RunProgram records a failure.
    SaveToGMLFile(*model, file);
    const QByteArray out =
        RunProgram(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import json, sys, networkx as nx\n"
                                   "g = nx.read_gml(sys.argv[1], label='id')\n"
                                   "print(json.dumps({'nodes': sorted(g.nodes()),"
                                   " 'edges': sorted(map(list, g.edges()))}))"),
                    file});
    // label='id' keys nodes by their id strings, and both lists are sorted by code point so their
    // order does not matter. Capitals sort first: Cost, P, Say "hi", X_1, cost_1. The &quot;
    // entities must come back as plain quotes.
    const QJsonObject graph = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(graph.value("nodes").toArray(),
              QJsonArray({"Cost", "P", "Say \"hi\"", "X_1", "cost_1"}));
    EXPECT_EQ(graph.value("edges").toArray(),
              QJsonArray({QJsonArray({"P", "Cost"}), QJsonArray({"P", "X_1"}),
                          QJsonArray({"X_1", "Say \"hi\""}), QJsonArray({"X_1", "cost_1"})}));
}

TEST(TreeExports, ScriptObjectLines) {
    auto model = std::make_unique<TLumoModel>();
    model->SetName(QStringLiteral("M"));
    // Four values, ascending order, and a description with a CRLF line break and a non-ASCII
    // letter feed the id, escaping and group checks below.
    TLumoAttribute* top = AddAttribute(
        model->Root(), QStringLiteral("Price / unit"),
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
        ordAscending, QStringLiteral("vrstica\r\ncafé"));
    AddAttribute(top, QStringLiteral("In"), {QStringLiteral("x"), QStringLiteral("y")});
    auto* bare = new TLumoAttribute(QStringLiteral("Bare"));
    model->Root()->AddAttribute(bare);
    // The function of top has the single two-valued input In, hence dimensions [2] and two rules.
    TLumoFunction* f = AddFunction(top);
    // Rule 0 becomes the range 1 to 3, written [1,2,3]. Rule 1, left as AddFunction made it, is
    // written as the full scale [0,1,2,3] and is the one index listed in auto.
    f->SetRuleValue(0, TRuleValue{1, 3, true});
    top->Scale()->SetBadValue(2);
    // Value c is at index 2; the expected group "bad" shows that bad is written when a value is
    // marked both ways.
    top->Scale()->SetGoodValue(2); // value c both bad and good
    const QStringList js = JsLines(*model);
    const QString text = js.join(QLatin1Char('\n'));
    // The id is lowercased and each of the space, slash and space becomes an underscore, giving
    // three in a row.
    EXPECT_TRUE(js.contains(QStringLiteral("    id: \"price___unit\",")));
    EXPECT_TRUE(js.contains(QStringLiteral("    description: \"vrstica\\r\\ncaf\\u00E9\",")));
    EXPECT_TRUE(js.contains(QStringLiteral("      values: [[1,2,3], [0,1,2,3]],")))
        << text.toStdString();
    EXPECT_TRUE(js.contains(QStringLiteral("      dimensions: [2],")));
    EXPECT_TRUE(js.contains(QStringLiteral("      auto: [1]")));
    EXPECT_TRUE(text.contains(QStringLiteral("name: \"c\",\n          description: \"opis c\",\n"
                                             "          group: \"bad\",")))
        << text.toStdString();
    // The attribute without scale has an empty scale object and an empty function object.
    EXPECT_TRUE(text.contains(
        QStringLiteral("    id: \"bare\",\n    name: \"Bare\",\n    description: \"\",\n"
                       "    indent: \"\",\n    attributes: [\n    ],\n"
                       "    scale: {\n    },\n    funct: {\n    }\n  }\n]\n}")))
        << text.toStdString();
    // Every character must be below 127, so the script file is ASCII whatever encoding a reader
    // assumes.
    for (const QString& line : js)
        for (const QChar c : line)
            ASSERT_LT(c.unicode(), 127) << line.toStdString();
}

TEST(TreeExports, NodeJsLoadsTheScriptObject) {
    auto model = SampleModel();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("model.js"));
    SaveToJSFile(*model, file);
    // Reading as 'latin1' is enough because the exporter writes ASCII only. eval needs LUMO
    // declared because the file assigns LUMO.model. The `|| []` lets walk pass attributes whose
    // scale object is empty.
    const QString script = QStringLiteral(
        "const fs = require('fs'); const LUMO = {};\n"
        "eval(fs.readFileSync(process.argv[1], 'latin1'));\n"
        "const walk = a => ({id: a.id, name: a.name, values: (a.scale.values || []).map(v => "
        "v.name),"
        " groups: (a.scale.values || []).map(v => v.group), order: a.scale.order,"
        " dims: a.funct.dimensions, rules: a.funct.values, auto: a.funct.auto,"
        " inputs: a.attributes.map(walk)});\n"
        "console.log(JSON.stringify({name: LUMO.model.name, version: LUMO.model.version,"
        " attributes: LUMO.model.attributes.map(walk)}));");
    const QJsonObject obj =
        QJsonDocument::fromJson(
            RunProgram(QStringLiteral("node"), {QStringLiteral("-e"), script, file}))
            .object();
    EXPECT_EQ(obj.value("name").toString(), u"Avto");
    EXPECT_EQ(obj.value("version").toString(), u"5.05");
    const QJsonArray top = obj.value("attributes").toArray();
    ASSERT_EQ(top.size(), 2);
    const QJsonObject car = top[0].toObject();
    EXPECT_EQ(car.value("values").toArray(), QJsonArray({"slab", "dober", "odličen"}));
    EXPECT_EQ(car.value("dims").toArray(), QJsonArray({3, 3}));
    EXPECT_EQ(car.value("auto").toArray(), QJsonArray({4}));
    // Rule 4 of the car comes out as an array of all three value indices, and 4 is the only entry
    // of auto.
    EXPECT_EQ(car.value("rules").toArray()[4].toArray(), QJsonArray({0, 1, 2}));
    const QJsonObject price = car.value("inputs").toArray()[0].toObject();
    EXPECT_EQ(price.value("id").toString(), u"cena");
    // Single-valued rules are plain numbers; the rule with two values is a nested array.
    EXPECT_EQ(price.value("rules").toArray(), QJsonArray({0, 0, 0, 1, QJsonArray({1, 2}), 2}));
    const QJsonObject buy = price.value("inputs").toArray()[0].toObject();
    EXPECT_EQ(buy.value("order").toString(), u"descending");
    EXPECT_EQ(buy.value("groups").toArray(), QJsonArray({"good", "neutral", "bad"}));
    // The second top attribute's order is written as the word "none".
    EXPECT_EQ(top[1].toObject().value("order").toString(), u"none");
}

TEST(TreeExports, TabOutline) {
    auto model = NamesModel();
    auto* bare = new TLumoAttribute(QStringLiteral("Bare"), QStringLiteral("dve\r\nvrstici"));
    model->Root()->AddAttribute(bare);
    const QStringList tab = TreeTabLines(*model);
    // Seven lines: the five attributes of NamesModel, the linked leaf X kept in the outline unlike
    // in the graph, and Bare.
    ASSERT_EQ(tab.size(), 7);
    // P's scale string stands for all of them, since NamesModel gives every attribute the values a
    // and b.
    const QString scale = model->Root()->Inputs(0)->Scale()->ScaleString();
    // Each line is depth in spaces, name, a tab, a marker, scale and description: * for the
    // aggregate P, > for the linked leaf X, : for the plain leaf Cost.
    EXPECT_EQ(tab[0], QStringLiteral("P\t*\t%1\t").arg(scale));
    EXPECT_EQ(tab[1], QStringLiteral(" X\t>\t%1\t").arg(scale));
    EXPECT_EQ(tab[2], QStringLiteral(" Cost\t:\t%1\t").arg(scale));
    // An attribute without a scale shows the placeholder text, and the CRLF in its description
    // becomes one space.
    EXPECT_EQ(tab[6], u"Bare\t:\t<nedefinirana>\tdve vrstici");
}
