// morvel._core's sizing: one wall sized on a grid of its dimensions, the
// result as the JSON of morvel-wall --size --json; and the sheet of drawings
// of a design table.
#ifndef MORVEL_PYTHON_SIZING_BINDING_HPP
#define MORVEL_PYTHON_SIZING_BINDING_HPP

#include <pybind11/pybind11.h>

// Adds size_text, check_sizing_variables and drawing_sheet to the module; its refusals raise the module's InputError.
void BindSizing(pybind11::module_& module);

#endif  // MORVEL_PYTHON_SIZING_BINDING_HPP
