//! `select!`: waits on several futures at once and runs the handler of the
//! first branch whose output matches its pattern. A branch whose output does
//! not match is disabled and the others go on; with every branch disabled,
//! `select!` panics.
//!
//! ```ignore
//! vireo::select! {
//!     Some(ref mut line) = read_line() => line.push('!'),
//!     mut n = count() => n += 1,
//! }
//! ```
//!
//! The plug-in's two helpers do the work a macro-by-example cannot:
//! `select_priv_declare_output_enum!` declares `Out` (one variant per
//! branch) and `Mask` (a bit per branch) from the branch count, and
//! `select_priv_clean_pattern!` strips `ref` and `mut` so that a branch's
//! pattern can be tried on a borrow of its output before the output is
//! moved into the real match.

#[macro_export]
macro_rules! select {
    // Each branch is numbered by a list of `_`, one per branch before it:
    // the list both skips the tuple fields of the earlier futures and picks
    // the branch's variant of `Out`.
    ( $( $bind:pat = $fut:expr => $handler:expr ),+ $(,)? ) => {
        $crate::select!(@number () () $( $bind = $fut => $handler, )+)
    };
    (@number ( $($count:tt)* ) ( $($done:tt)* )
        $bind:pat = $fut:expr => $handler:expr, $($rest:tt)*) => {
        $crate::select!(@number ( $($count)* _ )
            ( $($done)* [ ( $($count)* ) ( $bind ) ( $fut ) ( $handler ) ] ) $($rest)*)
    };
    (@number ( $($count:tt)* )
        ( $( [ ( $($skip:tt)* ) ( $bind:pat ) ( $fut:expr ) ( $handler:expr ) ] )+ )) => {{
        mod __select_util {
            $crate::select_priv_declare_output_enum!( ( $($count)* ) );
        }
        let mut futures = ( $( ::std::boxed::Box::pin($fut), )+ );
        let mut disabled: __select_util::Mask = 0;
        // Mutable for the `ref mut` bindings of the branch patterns.
        #[allow(unused_mut)]
        let mut output = ::core::future::poll_fn(|cx| {
            let mut pending = false;
            $(
                let bit: __select_util::Mask = 1 << (0 $( + $crate::select!(@one $skip) )*);
                if disabled & bit == 0 {
                    let ( $($skip,)* fut, .. ) = &mut futures;
                    match ::core::future::Future::poll(fut.as_mut(), cx) {
                        ::core::task::Poll::Ready(out) => {
                            // Tried on a borrow first: a miss must leave `out` whole.
                            #[allow(unused_variables)]
                            match &out {
                                $crate::select_priv_clean_pattern!($bind) => {
                                    return ::core::task::Poll::Ready(
                                        $crate::select_variant!((__select_util::Out) ($($skip)*) (out)));
                                }
                                _ => disabled |= bit,
                            }
                        }
                        ::core::task::Poll::Pending => pending = true,
                    }
                }
            )+
            if pending {
                ::core::task::Poll::Pending
            } else {
                ::core::task::Poll::Ready(__select_util::Out::Disabled)
            }
        }).await;
        match output {
            $( $crate::select_variant!((__select_util::Out) ($($skip)*) ($bind)) => $handler, )+
            __select_util::Out::Disabled => panic!("all branches are disabled"),
            #[allow(unreachable_patterns)]
            _ => unreachable!("a branch matched on a borrow but not by value"),
        }
    }};
    (@one _) => { 1 };
}

/// `Out::_N` for the branch after `N` skipped ones, followed by the rest of
/// the input: `select_variant!((m::Out) (_ _) (x))` is `m::Out::_2(x)`.
/// A stand-in goes to four branches; the plug-in itself to 64.
#[doc(hidden)]
#[macro_export]
macro_rules! select_variant {
    (($($p:tt)*) () $($t:tt)*) => { $($p)*::_0 $($t)* };
    (($($p:tt)*) (_) $($t:tt)*) => { $($p)*::_1 $($t)* };
    (($($p:tt)*) (_ _) $($t:tt)*) => { $($p)*::_2 $($t)* };
    (($($p:tt)*) (_ _ _) $($t:tt)*) => { $($p)*::_3 $($t)* };
}
