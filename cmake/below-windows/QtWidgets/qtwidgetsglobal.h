// Every Qt Widgets header includes this one first. Only the layers below the windows see
// this folder before Qt's own, so that a widget header there does not compile.
#error "Qt Widgets is included below windows/: the logic never uses widgets"
