// Every Qt Print Support header includes this one first. Only the layers below the windows
// see this folder before Qt's own, so that a print support header there does not compile.
#error "Qt Print Support is included below windows/: the logic never uses it"
