//! `#[generates_cases::cases(A, B, ...)]` on `fn NAME(x: T)` keeps the
//! function, without its attributes, and adds a module `NAME` with one
//! function per argument, `case_1`, `case_2`, ..., each calling `NAME` with
//! its argument and carrying the function's other attributes. A plain
//! function's cases get a `#[test]` each, whatever attributes they already
//! have; an async function's get none, since the compiler's test marker
//! refuses async functions: the runtime's test attribute, written below,
//! marks them.

use proc_macro::{Delimiter, TokenStream, TokenTree};

#[proc_macro_attribute]
pub fn cases(args: TokenStream, item: TokenStream) -> TokenStream {
    let trees: Vec<TokenTree> = item.into_iter().collect();
    // The outer attributes, `#` and `[...]` pairs, hold no identifier.
    let attrs_end = trees
        .iter()
        .position(|t| matches!(t, TokenTree::Ident(_)))
        .unwrap_or(trees.len());
    let (attrs, signature) = trees.split_at(attrs_end);
    let Some(fn_at) = signature.iter().position(|t| is_word(t, "fn")) else {
        return "::core::compile_error!(\"generates_cases::cases expects a function\");"
            .parse()
            .unwrap();
    };
    let is_async = signature[..fn_at].iter().any(|t| is_word(t, "async"));
    let name = signature
        .get(fn_at + 1)
        .map(ToString::to_string)
        .unwrap_or_default();
    let attrs: TokenStream = attrs.iter().cloned().collect();
    let function: TokenStream = signature.iter().cloned().collect();
    let output = return_type(signature);
    let (qualifier, call_end) = if is_async {
        ("async ", ".await")
    } else {
        ("", "")
    };
    let marker = if is_async { "" } else { "#[test]" };
    let mut module = String::new();
    for (n, arg) in arguments(args).iter().enumerate() {
        module += &format!(
            "{marker} {attrs} {qualifier}fn case_{number}() {output} {{ super::{name}({arg}){call_end} }}\n",
            number = n + 1,
        );
    }
    format!("#[allow(dead_code)] {function}\nmod {name} {{ #[allow(unused_imports)] use super::*;\n{module}}}")
        .parse()
        .unwrap()
}

fn is_word(tree: &TokenTree, word: &str) -> bool {
    matches!(tree, TokenTree::Ident(i) if i.to_string() == word)
}

/// `-> T` as written between the parameters and the body, or nothing.
fn return_type(signature: &[TokenTree]) -> String {
    let params = signature
        .iter()
        .position(|t| matches!(t, TokenTree::Group(g) if g.delimiter() == Delimiter::Parenthesis));
    let Some(params) = params else {
        return String::new();
    };
    let end = signature.len().saturating_sub(1);
    signature[params + 1..end]
        .iter()
        .map(|t| t.to_string())
        .collect::<Vec<_>>()
        .join(" ")
}

/// The arguments split at their top-level commas.
fn arguments(args: TokenStream) -> Vec<String> {
    let mut list = vec![String::new()];
    for tree in args {
        match tree {
            TokenTree::Punct(p) if p.as_char() == ',' => list.push(String::new()),
            other => {
                let last = list.last_mut().unwrap();
                *last += &other.to_string();
                *last += " ";
            }
        }
    }
    list.retain(|a| !a.trim().is_empty());
    list
}
