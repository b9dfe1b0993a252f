/*
 * Registers the sizing calls and the drawing sheet with the Python module. Both sizing calls take
 * the wall as JSON text and get their answer as a flag plus an error string, which they turn into
 * a Python exception. The header pybind11/stl.h is what lets Python lists arrive as C++ vectors.
 */
#include "sizing_binding.hpp"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "reports/drawing_sheet.hpp"
#include "reports/sizing_report.hpp"
#include "sizing/size_wall.hpp"

namespace py = pybind11;

void BindSizing(py::module_& m) {
    m.def(
        "size_text",
        [](const std::string& text, const std::string& source,
           const std::vector<std::string>& variables, const std::string& objective) {
            // The objective is resolved first, while the interpreter lock is still held, so an
            // unknown name raises ValueError before any sizing starts.
            morvel_wall::SizingObjective goal{};
            if (!morvel_wall::FindSizingObjective(objective, goal)) {
                throw py::value_error("objective must be \"concrete-area\" or \"footing-width\", got \"" +
                                      objective + "\"");
            }
            // Declared outside the unlocked block because they carry its outcome past the point
            // where the lock is taken back.
            std::string json, error;
            bool sized = false;
            {
                // The sizing touches nothing shared: threads size walls at once.
                py::gil_scoped_release release;
                // Nothing in this block may touch a Python object; the arguments are already C++
                // strings and vectors.
                morvel_wall::SizingResult result;
                sized = morvel_wall::SizeWall(text, source, variables, goal, result, error);
                if (sized) json = morvel_wall::SizingJson(result);
            }
            // The lock is held again here, as raising needs it.
            if (!sized) {
                PyErr_SetString(py::module_::import("morvel._core").attr("InputError").ptr(),
                                error.c_str());
                // error_already_set picks up the pending Python error, so PyErr_SetString must
                // come first.
                throw py::error_already_set();
            }
            return json;
        },
        py::arg("text"), py::arg("source"), py::arg("variables"), py::arg("objective"),
        "Sizes a wall description (JSON text): the least section on the grid of the variables "
        "(\"Name\", \"Name=from:to\" or \"Name=from:to:step\") that passes every check, as the "
        "JSON of morvel-wall --size --json.");
    m.def(
        "check_sizing_variables",
        [](const std::string& text, const std::vector<std::string>& variables) {
            std::string error;
            // Runs with the lock held throughout, and returns None when the variables are
            // accepted.
            if (!morvel_wall::CheckSizingVariables(text, variables, error)) {
                PyErr_SetString(py::module_::import("morvel._core").attr("InputError").ptr(),
                                error.c_str());
                throw py::error_already_set();
            }
        },
        py::arg("text"), py::arg("variables"),
        "Raises InputError when the sizing variables cannot be read against the wall.");
    // Bound directly, without a wrapper, so the returned page goes straight back to Python.
    m.def("drawing_sheet", &morvel_wall::DrawingSheetHtml, py::arg("title"), py::arg("entries"),
          "An HTML page of drawings: (caption, SVG) pairs, each under its caption.");
}
