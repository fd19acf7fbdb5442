#pragma once

#include <QtGlobal>

// The words that only the web page (web/) shows. The page takes all its words from this folder's
// translation file when it is put together, the windows' and these alike, so that one file holds
// every text of both; they are listed here because lupdate, which keeps that file in step with
// this folder's sources, would otherwise drop them. The windows use none of them. The page also
// shows kelvane-render dla's measure line and the growth options' messages, whose texts lupdate
// takes from where the core words them (src/render/ClusterReport.cpp,
// src/core/growth/GrowthRules.cpp).
namespace kelvane::gui::web_page {

inline constexpr const char* texts[] = {
    // The language switch names each language in itself, under a label in both.
    QT_TRANSLATE_NOOP("WebPage", "Chinese"),
    QT_TRANSLATE_NOOP("WebPage", "English"),
    QT_TRANSLATE_NOOP("WebPage", "Language"),
    // The data can be pasted instead of chosen as a file; it is then named so in the plot's name
    // and in messages.
    QT_TRANSLATE_NOOP("WebPage", "Or paste x y numbers"),
    QT_TRANSLATE_NOOP("WebPage", "pasted numbers"),
    // The pictures download in the type chosen here; dialogs and messages close with Close.
    QT_TRANSLATE_NOOP("WebPage", "File type"),
    QT_TRANSLATE_NOOP("WebPage", "Close"),
    // What failed where the windows have no such failure: a chosen file the browser could not
    // read (its name, the browser's reason), and the page's own code or the browser during a run
    // (the reason).
    QT_TRANSLATE_NOOP("WebPage", "The file %1 could not be read: %2"),
    QT_TRANSLATE_NOOP("WebPage", "The page failed: %1"),
    // The DLA task's Lab: the growth model and its variants, the renderer's options, each under
    // its label and with its choices (the contact's are its numbers, 4 and 8). A refused option's
    // words are the renderer's (src/core/growth/GrowthRules.cpp), the option named by its label.
    QT_TRANSLATE_NOOP("WebPage", "Lab"),
    QT_TRANSLATE_NOOP("WebPage", "Model"),
    QT_TRANSLATE_NOOP("WebPage", "DLA"),
    QT_TRANSLATE_NOOP("WebPage", "Eden"),
    QT_TRANSLATE_NOOP("WebPage", "Sticking probability"),
    QT_TRANSLATE_NOOP("WebPage", "Contact"),
    QT_TRANSLATE_NOOP("WebPage", "Seed shape"),
    QT_TRANSLATE_NOOP("WebPage", "Point"),
    QT_TRANSLATE_NOOP("WebPage", "Line"),
    // The Lab's third model and, shown only with it, how its walkers cross empty space (the
    // renderer's --walk jumps|steps); the hint under the fields says why the edge and the steps
    // are greyed out while it is chosen.
    QT_TRANSLATE_NOOP("WebPage", "Witten-Sander"),
    QT_TRANSLATE_NOOP("WebPage", "Walk"),
    QT_TRANSLATE_NOOP("WebPage", "Jumps"),
    QT_TRANSLATE_NOOP("WebPage", "Step by step"),
    QT_TRANSLATE_NOOP("WebPage",
                      "The Witten-Sander model grows on an unbounded lattice: no edge, no steps limit"),
    // The DLA task's many seeds: the seed list as kelvane-render dla --seeds takes it (its
    // refusal named by the field's label), the clusters grown, the summary line's words that
    // src/render/ClusterRow.cpp does not word itself, the histogram of D and the CSV's download.
    QT_TRANSLATE_NOOP("WebPage", "Many seeds"),
    QT_TRANSLATE_NOOP("WebPage", "Seeds"),
    QT_TRANSLATE_NOOP("WebPage", "One cluster a seed, no drawing: 1-20, 3,7,11 or 1-4,9"),
    QT_TRANSLATE_NOOP("WebPage", "Grow the seeds"),
    QT_TRANSLATE_NOOP("WebPage", "%1 of %2 clusters"),
    QT_TRANSLATE_NOOP("WebPage", "dla: %1 clusters"),
    QT_TRANSLATE_NOOP("WebPage", "incomplete: %1 of %2"),
    QT_TRANSLATE_NOOP("WebPage", ", mean +- standard error:"),
    QT_TRANSLATE_NOOP("WebPage", "Histogram of D by mass-radius: %1 clusters from %2 to %3"),
    QT_TRANSLATE_NOOP("WebPage", "No cluster has D by mass-radius"),
    QT_TRANSLATE_NOOP("WebPage", "clusters"),
    QT_TRANSLATE_NOOP("WebPage", "Download the CSV"),
    // The DLA task's Lab: the mass-radius fit's window in lattice units, the renderer's
    // --fit-from and --fit-to, its two fields on one line (from, to) and named whole in messages;
    // an empty field is the default.
    QT_TRANSLATE_NOOP("WebPage", "Fit window"),
    QT_TRANSLATE_NOOP("WebPage", "from"),
    QT_TRANSLATE_NOOP("WebPage", "to"),
    QT_TRANSLATE_NOOP("WebPage", "Fit from"),
    QT_TRANSLATE_NOOP("WebPage", "Fit to"),
    // The plots of the run's measures under the cluster, and its files: the plots, and the
    // particles as the renderer's --coords-csv and --coords write them.
    QT_TRANSLATE_NOOP("WebPage", "The measures' plots"),
    QT_TRANSLATE_NOOP("WebPage", "Save the plots (SVG)"),
    QT_TRANSLATE_NOOP("WebPage", "Save the particles (CSV)"),
    QT_TRANSLATE_NOOP("WebPage", "Save the particles (XY)"),
};

}  // namespace kelvane::gui::web_page
